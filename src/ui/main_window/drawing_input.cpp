// Choosing a tool and drawing with it on the picture, and what the mouse and keys do on the
// score grid. The tools themselves are the core's StrokeRecorder; this file feeds it the
// mouse and the controls' values and carries out what it asks for.
#include <QAbstractButton>
#include <QAction>
#include <QActionGroup>
#include <QButtonGroup>
#include <QLabel>
#include <QToolButton>
#include <optional>
#include <utility>

#include "core/drawing/grid_cursor.h"
#include "core/edit/score_adjust.h"
#include "ui/dialogs/questions.h"
#include "ui/main_window/main_window.h"
#include "ui/widgets/color_shape.h"
#include "ui/widgets/cursors.h"
#include "ui/widgets/picture_view_widget.h"
#include "ui/widgets/score_grid_widget.h"
#include "ui/widgets/spin_edit.h"

namespace pirukado {

namespace {

std::optional<MouseButton> ToMouseButton(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton:
      return MouseButton::Left;
    case Qt::RightButton:
      return MouseButton::Right;
    case Qt::MiddleButton:
      return MouseButton::Middle;
    default:
      return std::nullopt;
  }
}

}  // namespace

void MainWindow::ConnectDrawingInput() {
  // The tool buttons carry their tool codes as their ids in the group.
  connect(toolGroup_, &QButtonGroup::idClicked, this,
          [this](int tool) { SelectTool(std::uint8_t(tool)); });
  connect(toolActions_, &QActionGroup::triggered, this,
          [this](QAction* item) { SelectTool(std::uint8_t(item->data().toInt())); });
  connect(pictureView_, &PictureViewWidget::mousePressed, this, &MainWindow::OnPictureMousePressed);
  connect(pictureView_, &PictureViewWidget::mouseMoved, this, &MainWindow::OnPictureMouseMoved);
  connect(pictureView_, &PictureViewWidget::mouseReleased, this,
          &MainWindow::OnPictureMouseReleased);
  connect(scoreGrid_, &ScoreGridWidget::mouseMovedOverColumn, this, &MainWindow::OnGridMouseMoved);
  connect(scoreGrid_, &ScoreGridWidget::mouseReleased, this, &MainWindow::OnGridMouseReleased);
  connect(scoreGrid_, &ScoreGridWidget::keyReleased, this, &MainWindow::OnGridKeyReleased);
  connect(scoreGrid_, &ScoreGridWidget::rowMoved, this, &MainWindow::OnGridRowMoved);
  connect(scoreGrid_, &ScoreGridWidget::doubleClicked, this, &MainWindow::OnGridDoubleClicked);
}

void MainWindow::SelectTool(std::uint8_t tool) {
  tool_ = tool;
  if (QAbstractButton* button = toolGroup_->button(tool); button && !button->isChecked()) {
    button->setChecked(true);
  }
  for (QAction* item : toolActions_->actions()) {
    if (item->data().toInt() == tool && !item->isChecked()) {
      item->setChecked(true);
    }
  }
  pictureView_->setCursor(CursorForTool(tool));
  ShowStatus();
}

// A command takes the pen size, sensitivity and interval count the boxes show: a half-typed
// number is ended first.
void MainWindow::EndTypedNumbers() {
  for (SpinEdit* box : {penSizeBox_, sensitivityBox_, intervalCountBox_}) {
    box->Commit();
  }
}

ToolContext MainWindow::CurrentToolContext() const {
  ToolContext context;
  context.grid = scoreGrid_->Position();
  context.zoom = settings_.Number(Setting::Zoom);
  context.drawColor = settings_.ColourOf(Setting::DrawColor);
  context.backColor = settings_.ColourOf(Setting::BackgroundColor);
  context.penSize = settings_.Number(Setting::PenSize);
  context.sensitivity = settings_.Number(Setting::Sensitivity);
  context.tool = tool_;
  return context;
}

void MainWindow::CarryOut(const ToolOutcome& outcome) {
  for (const FeedbackOp& op : outcome.feedback) {
    if (op.kind == FeedbackOp::Kind::Line) {
      pictureView_->AddFeedbackLine({op.from, op.to, op.color, op.width});
    } else {
      pictureView_->ToggleFeedbackRect(op.rect);
    }
  }
  if (outcome.picturePoint) {
    mouseXLabel_->setText(QString::number(outcome.picturePoint->x));
    mouseYLabel_->setText(QString::number(outcome.picturePoint->y));
    ShowPicturePosition(*outcome.picturePoint);
  }
  if (outcome.pickedColor) {
    settings_.Set(outcome.pickedForDrawColor ? Setting::DrawColor : Setting::BackgroundColor,
                  qulonglong(*outcome.pickedColor));
  }
  if (outcome.nextFrame) {
    scoreGrid_->MoveToFrame(*outcome.nextFrame);
  }
  if (outcome.newGrid) {
    const GridSelection& s = outcome.newGrid->selection;
    scoreGrid_->Select(s);
    scoreGrid_->ShowFrameFirst(s.firstFrame);
  }
  if (outcome.scoreChanged) {
    scoreGrid_->RepaintGrid();
  }
  if (outcome.found) {
    questions_.ShowMessage(this, tr("発見しました"));
  }
  if (outcome.refresh) {
    RefreshDisplay();
  }
  if (outcome.trackFull) {
    toolStatus_->setText(TrackFullText());
  }
}

void MainWindow::OnPictureMousePressed(Qt::MouseButton button, int X, int Y) {
  const auto b = ToMouseButton(button);
  if (!b) {
    return;
  }
  // Drawing changes the score under the playing.
  HaltPlayingInPlace();
  EndTypedNumbers();
  // The gesture is one step from this press to its release, named after its tool.
  if (!stroke_) {
    stroke_ = StrokeInProgress{CurrentPlace(), StrokeStepName(tool_)};
  }
  Run([&] {
    CarryOut(recorder_.MouseDown(doc_.score, *b, X, Y, CurrentToolContext(),
                                 [this](int x, int y) { return pictureView_->ShownPixel(x, y); }));
  });
}

void MainWindow::OnPictureMouseMoved(int X, int Y) {
  Run([&] { CarryOut(recorder_.MouseMove(doc_.score, X, Y, CurrentToolContext())); });
}

void MainWindow::OnPictureMouseReleased(Qt::MouseButton button, int X, int Y) {
  const auto b = ToMouseButton(button);
  if (!b) {
    return;
  }
  // Every tool's gesture ends here, whatever the button.
  const StrokeInProgress stroke =
      std::exchange(stroke_, std::nullopt)
          .value_or(StrokeInProgress{CurrentPlace(), StrokeStepName(tool_)});
  ChangeFrom(stroke.began, stroke.name,
             [&] { CarryOut(recorder_.MouseUp(doc_.score, *b, X, Y, CurrentToolContext())); });
}

// The selection text follows a range being dragged.
void MainWindow::OnGridMouseMoved(int column) {
  gridMouseLabel_->setText(tr("P=%1").arg(column));
  ShowSelection();
}

// After a click or a key on the grid, the picture and the labels match the current cell.
void MainWindow::OnGridMouseReleased() {
  // A cell chosen with the mouse ends the playing there.
  HaltPlayingInPlace();
  Run([&] { RefreshDisplay(); });
}

void MainWindow::OnGridKeyReleased() {
  Run([&] { RefreshDisplay(); });
}

// A row dragged by its first cell onto another exchanges the two tracks.
void MainWindow::OnGridRowMoved(int fromIndex, int toIndex) {
  Change(tr("トラックの入れ替え"), [&] {
    ExchangeTracks(doc_.score, fromIndex, toIndex);
    scoreGrid_->RepaintGrid();
    FocusGrid();
    RefreshDisplay();
  });
}

// A double click selects the whole stroke around the cell.
void MainWindow::OnGridDoubleClicked() {
  Run([&] {
    const std::optional<GridPosition> stroke = SelectStroke(doc_.score, scoreGrid_->Position());
    if (!stroke) {
      return;
    }
    scoreGrid_->Select(stroke->selection);
    RefreshDisplay();
  });
}

}  // namespace pirukado
