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
  ConnectCommand(adjustIntervalButton_, nullptr, &MainWindow::AdjustInterval);
  ConnectCommand(setColorsButton_, nullptr, &MainWindow::SetSelectionColors);
  ConnectCommand(setPenSizeButton_, nullptr, &MainWindow::SetSelectionPenSize);
  ConnectCommand(setPointButton_, nullptr, &MainWindow::SetCurrentCellPoint);
  connect(waitBox_, &SpinEdit::edited, this, &MainWindow::OnWaitBoxEdited);
  connect(cellDrawColorSwatch_, &ColorShape::pressed, this, &MainWindow::TakeCellDrawColor);
  connect(cellBackgroundColorSwatch_, &ColorShape::pressed, this,
          &MainWindow::TakeCellBackgroundColor);
}

void MainWindow::AdjustInterval() {
  Change(StepName(adjustIntervalButton_->text()), [&] {
    FocusGrid();
    EndTypedNumbers();
    pirukado::AdjustInterval(doc_.score, scoreGrid_->Position(),
                             settings_.Number(Setting::IntervalCount));
    scoreGrid_->RepaintGrid();
    RefreshDisplay();
  });
}

void MainWindow::SetSelectionColors() {
  Change(StepName(setColorsButton_->text()), [&] {
    FocusGrid();
    SetColors(doc_.score, scoreGrid_->Position(), settings_.ColourOf(Setting::DrawColor),
              settings_.ColourOf(Setting::BackgroundColor));
    RefreshDisplay();
  });
}

void MainWindow::SetSelectionPenSize() {
  Change(StepName(setPenSizeButton_->text()), [&] {
    FocusGrid();
    EndTypedNumbers();
    SetPenSize(doc_.score, scoreGrid_->Position(),
               std::uint8_t(settings_.Number(Setting::PenSize)));
    RefreshDisplay();
  });
}

void MainWindow::SetCurrentCellPoint() {
  Change(StepName(setPointButton_->text()), [&] {
    FocusGrid();
    const GridPosition position = scoreGrid_->Position();
    if (!IsUsed(doc_.score, position.track, position.frame)) {
      return;
    }
    SetPoint(doc_.score, position, Point{pointXBox_->Commit(), pointYBox_->Commit()});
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
