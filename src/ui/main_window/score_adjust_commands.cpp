// Changing recorded cells in place: re-timing a stroke, giving cells the current colours,
// pen size or point, the frame waits, and taking a cell's colours back as current colours.
#include <QAction>
#include <QPushButton>
#include <cstdint>

#include "core/edit/score_adjust.h"
#include "ui/main_window/main_window.h"
#include "ui/widgets/color_shape.h"
#include "ui/widgets/score_grid_widget.h"
#include "ui/widgets/spin_edit.h"

namespace pirukado {

void MainWindow::ConnectScoreAdjustCommands() {
  connect(waitBox_, &SpinEdit::edited, this, &MainWindow::OnWaitBoxEdited);
  connect(cellDrawColorSwatch_, &ColorShape::pressed, this, &MainWindow::TakeCellDrawColor);
  connect(cellBackgroundColorSwatch_, &ColorShape::pressed, this,
          &MainWindow::TakeCellBackgroundColor);
}

void MainWindow::AdjustInterval() {
  Change(CommandStepName("adjustInterval"), [&] {
    FocusGrid();
    EndTypedNumbers();
    const int count = settings_.Number(Setting::IntervalCount);
    ShowNote(pirukado::AdjustInterval(doc_.score, scoreGrid_->Position(), count)
                 ? tr("選択範囲を %1 コマに調整しました。").arg(count)
                 : tr("選択範囲には調整で変わるものがありません。"));
    scoreGrid_->RepaintGrid();
    RefreshDisplay();
  });
}

void MainWindow::SetSelectionColors() {
  Change(CommandStepName("setColors"), [&] {
    FocusGrid();
    ShowNote(SetColors(doc_.score, scoreGrid_->Position(), settings_.ColourOf(Setting::DrawColor),
                       settings_.ColourOf(Setting::BackgroundColor))
                 ? tr("選択範囲のセルを現在の描画色と背景色にしました。")
                 : tr("選択範囲に色の変わるセルがありません。"));
    RefreshDisplay();
  });
}

void MainWindow::SetSelectionPenSize() {
  Change(CommandStepName("setPenSize"), [&] {
    FocusGrid();
    EndTypedNumbers();
    const int size = settings_.Number(Setting::PenSize);
    ShowNote(SetPenSize(doc_.score, scoreGrid_->Position(), std::uint8_t(size))
                 ? tr("選択範囲のセルをペンの太さ %1 にしました。").arg(size)
                 : tr("選択範囲にペンの太さの変わるセルがありません。"));
    RefreshDisplay();
  });
}

void MainWindow::SetCurrentCellPoint() {
  Change(CommandStepName("setPoint"), [&] {
    FocusGrid();
    const GridPosition position = scoreGrid_->Position();
    if (!IsUsed(doc_.score, position.track, position.frame)) {
      ShowNote(tr("空のセルにはポイントがありません。"));
      return;
    }
    const Point point{pointXBox_->Commit(), pointYBox_->Commit()};
    ShowNote(SetPoint(doc_.score, position, point)
                 ? tr("ポイントを X=%1 Y=%2 にしました。").arg(point.x).arg(point.y)
                 : tr("ポイントを変えられるのは線とベジェ曲線のセルだけです。"));
    RefreshDisplay();
  });
}

// Only what the user types or steps in the box is written, as the box holds it; the waits
// RefreshDisplay shows there are not written back. Typed digit by digit, the wait is one
// step.
void MainWindow::OnWaitBoxEdited(int wait) {
  Change(
      tr("待ち時間"), [&] { SetFrameWaits(doc_.frameWaits, scoreGrid_->Position(), wait); }, true);
}

void MainWindow::TakeCellDrawColor() {
  settings_.Set(Setting::DrawColor, qulonglong(cellDrawColorSwatch_->GetColor()));
}

void MainWindow::TakeCellBackgroundColor() {
  settings_.Set(Setting::BackgroundColor, qulonglong(cellBackgroundColorSwatch_->GetColor()));
}

}  // namespace pirukado
