// Copying, cutting, pasting and deleting recorded cells through the score clipboard,
// clearing the whole score, and the geometric transforms. Each command reads its controls,
// calls one edit function and redraws.
#include <QAction>
#include <QPushButton>
#include <cstdint>

#include "core/edit/score_clipboard.h"
#include "core/edit/score_transform.h"
#include "ui/dialogs/questions.h"
#include "ui/main_window/main_window.h"
#include "ui/widgets/color_shape.h"
#include "ui/widgets/score_grid_widget.h"
#include "ui/widgets/spin_edit.h"

namespace pirukado {

// Every frame of the current track; the current cell goes to its last frame, so the
// display shows the whole track.
void MainWindow::SelectWholeTrack() {
  FocusGrid();
  const int track = scoreGrid_->Position().track;
  // Frames are the grid's columns and tracks its rows: on track 2 the block runs from frame 0,
  // track 2 to kLastFrame, track 2.
  scoreGrid_->Select(GridSelection{0, track, kLastFrame, track});
  RefreshDisplay();
}

void MainWindow::CopyScore() {
  // Run rather than Change: only the clipboard is written, so there is no score edit to undo.
  Run([&] {
    FocusGrid();
    CopyCells(doc_.score, scoreGrid_->Position(), doc_.clipboard);
  });
}

void MainWindow::PasteScore() {
  Change(CommandStepName("pasteScore"), [&] {
    FocusGrid();
    // When nothing was pasted the handler leaves before the redraw.
    if (!PasteCells(doc_.score, scoreGrid_->Position(), doc_.clipboard)) {
      return;
    }
    RefreshDisplay();
    scoreGrid_->RepaintGrid();
  });
}

void MainWindow::CutScore() {
  Change(CommandStepName("cutScore"), [&] {
    FocusGrid();
    CutCells(doc_.score, scoreGrid_->Position(), doc_.clipboard);
    RefreshDisplay();
    scoreGrid_->RepaintGrid();
  });
}

void MainWindow::DeleteScore() {
  Change(CommandStepName("deleteScore"), [&] {
    FocusGrid();
    // Unlike CutCells, this call is not given the clipboard, so cells copied earlier can still be
    // pasted.
    DeleteCells(doc_.score, scoreGrid_->Position());
    RefreshDisplay();
    scoreGrid_->RepaintGrid();
  });
}

void MainWindow::ClearScore() {
  Change(CommandStepName("clearScore"), [&] {
    // The question comes before any edit, so a refusal leaves the score, the waits and the current
    // cell as they were.
    if (!questions_.Confirm(this, tr("スコアを全部削除してもいいですか?"))) {
      FocusGrid();
      return;
    }
    // The namespace is needed: inside this method the plain name finds the member, which takes no
    // arguments and hides the free function.
    pirukado::ClearScore(doc_.score, doc_.frameWaits);
    // Moved before the refresh, because the picture shown depends on the grid's position.
    scoreGrid_->MoveTo(0, 0);
    RefreshDisplay();
    scoreGrid_->RepaintGrid();
    FocusGrid();
  });
}

void MainWindow::FlipScoreLeftRight() {
  Change(CommandStepName("flipLeftRight"), [&] {
    FocusGrid();
    // Only the picture's size is passed, not the picture: the recorded cells are flipped and the
    // background stays as it is.
    TransformScoreBlock(doc_.score, scoreGrid_->Position(), doc_.background.Width(),
                        doc_.background.Height(), GeometricTransform::FlipLeftRight);
    RefreshDisplay();
  });
}

void MainWindow::FlipScoreUpDown() {
  Change(CommandStepName("flipUpDown"), [&] {
    FocusGrid();
    TransformScoreBlock(doc_.score, scoreGrid_->Position(), doc_.background.Width(),
                        doc_.background.Height(), GeometricTransform::FlipUpDown);
    RefreshDisplay();
  });
}

void MainWindow::RotateScoreLeft() {
  Change(CommandStepName("rotateLeft"), [&] {
    FocusGrid();
    // The background is not turned with the score, so its width and height stay the same after a
    // rotation.
    TransformScoreBlock(doc_.score, scoreGrid_->Position(), doc_.background.Width(),
                        doc_.background.Height(), GeometricTransform::RotateLeft);
    RefreshDisplay();
  });
}

void MainWindow::RotateScoreRight() {
  Change(CommandStepName("rotateRight"), [&] {
    FocusGrid();
    TransformScoreBlock(doc_.score, scoreGrid_->Position(), doc_.background.Width(),
                        doc_.background.Height(), GeometricTransform::RotateRight);
    RefreshDisplay();
  });
}

void MainWindow::ScalePoints() {
  Change(CommandStepName("scalePoints"), [&] {
    FocusGrid();
    // The dialog keeps its percentage from one use to the next; no colour is preset.
    const std::optional<SizeAndColorValues> answer =
        questions_.AskSizeAndColor(this, SizeAndColorUse::PointScaling, SizeAndColorValues{});
    if (!answer) {
      return;
    }
    // No grid position is passed, so the scaling is not limited to the selection. The background
    // itself goes in, unlike in the flips and rotations, and is scaled along with the score.
    ScaleScoreAndPicture(doc_.score, doc_.background, answer->percent);
    RefreshDisplay();
  });
}

void MainWindow::TurnLineIntoPolygon() {
  Change(CommandStepName("lineToPolygon"), [&] {
    FocusGrid();
    // Must come before the pen size is read from the settings below, so that a number still being
    // typed counts.
    EndTypedNumbers();
    // One position serves both the test and the edit. At frame 5 the test looks at frame 4; at
    // frame 0 its first condition fails, so frame -1 is never looked up.
    const GridPosition position = scoreGrid_->Position();
    // The polygon closes the line that ends in the frame before the current cell.
    const bool lineBefore = position.frame > 0 &&
                            IsUsed(doc_.score, position.track, position.frame - 1) &&
                            HasMode(doc_.score, position.track, position.frame - 1, DrawMode::Pen);
    // Runs after the test above, which has to see the score as it was before this edit.
    const std::optional<GridPosition> next =
        LineToPolygon(doc_.score, position, settings_.ColourOf(Setting::DrawColor),
                      settings_.ColourOf(Setting::BackgroundColor),
                      std::uint8_t(settings_.Number(Setting::PenSize)));
    if (!next) {
      ShowNote(tr("1 フレーム目には、閉じる連続線がないのでポリゴンを置けません。"));
      return;
    }
    // MoveTo takes the frame first, then the track.
    scoreGrid_->MoveTo(next->frame, next->track);
    RefreshDisplay();
    scoreGrid_->RepaintGrid();
    // The polygon is placed in both cases; only the wording depends on the test.
    ShowNote(lineBefore
                 ? tr("前のフレームまでの連続線をポリゴンにしました。")
                 : tr("ポリゴンを置きましたが、前のフレームに連続線がないので何も描かれません。"));
  });
}

}  // namespace pirukado
