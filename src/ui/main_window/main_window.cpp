// Start-up and shutdown of the main window, and the display refresh every command ends with.
#include "ui/main_window/main_window.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QToolButton>

#include "core/drawing/grid_cursor.h"
#include "core/render/still.h"
#include "qt/picture_io.h"
#include "ui/dialogs/questions.h"
#include "ui/error_text.h"
#include "ui/mode_text.h"
#include "ui/widgets/color_shape.h"
#include "ui/widgets/picture_view_widget.h"
#include "ui/widgets/score_grid_widget.h"
#include "ui/widgets/spin_edit.h"

namespace pirukado {

MainWindow::MainWindow(Questions& questions, QWidget* parent)
    : QMainWindow(parent), questions_(questions) {
  BuildLayout();
  caption_ = windowTitle();
  setAcceptDrops(true);

  ConnectPictureCommands();
  ConnectLineArtCommands();
  ConnectSaveCommands();
  ConnectMetafileCommands();
  ConnectScoreFileCommands();
  ConnectScoreEditCommands();
  ConnectScoreAdjustCommands();
  ConnectViewCommands();
  ConnectOptionCommands();
  ConnectDrawingInput();
  ConnectCommand(exitButton_, exitAction_, &MainWindow::Exit);
  ConnectCommand(nullptr, resetSettingsAction_, &MainWindow::ResetSettings);
  ConnectCommand(nullptr, undoAction_, &MainWindow::Undo);
  ConnectCommand(nullptr, redoAction_, &MainWindow::Redo);
  LetNumberBoxesPassUndoKeys();

  SetStartDefaults();
  // The document as the program starts is where the history begins, and counts as saved.
  history_.Reset(doc_);
  ShowHistoryState();
  ShowRecentFiles();
  // Room for the controls and a picture at zoom 3, within the screen's free area.
  QSize size(1240, 840);
  if (const QScreen* screen = this->screen()) {
    size = size.boundedTo(screen->availableGeometry().size() - QSize(16, 40));
  }
  resize(size);
  scoreGrid_->setFocus();
}

MainWindow::~MainWindow() = default;

void MainWindow::ConnectCommand(QAbstractButton* button, QAction* action,
                                void (MainWindow::*command)()) {
  if (button) {
    connect(button, &QAbstractButton::clicked, this, command);
  }
  if (action) {
    connect(action, &QAction::triggered, this, command);
  }
}

// The start-up defaults, in the order the program has always set them.
void MainWindow::SetStartDefaults() {
  colorReductionBox_->setCurrentIndex(1);
  doc_.clipboard.count = 0;
  zoom_ = 1;
  doc_.view.laserColor = kBlack;
  doc_.view.laserOrigin = Point{1, 1};
  doc_.frameWaits.fill(0);
  tool_ = ModeCode(DrawMode::Pen);
  SelectTool(tool_);
  // The default pen picture sits in the current folder. One that cannot be read is left
  // out: the pen view then draws nothing until a pen picture is loaded.
  const QString penFile = QStringLiteral("iconbmp.bmp");
  if (QFileInfo(penFile).isFile()) {
    try {
      doc_.penPicture = ReadPictureFile(penFile.toStdString());
    } catch (const std::exception&) {
      doc_.penPicture.reset();
    }
  }
  doc_.background = Image(200, 200, kWhite);
  RefreshDisplay();
}

void MainWindow::ShowFailure(const std::exception& failure) {
  questions_.ShowError(this, ErrorText(failure), WeightOf(failure));
}

void MainWindow::ShowSelection() {
  const SelectionFigures f = FiguresOf(scoreGrid_->Position().selection);
  selectionLabel_->setText(tr("L=%1 R=%2 W=%3").arg(f.first).arg(f.last).arg(f.width));
  ShowStatus();
}

void MainWindow::RefreshDisplay() {
  ShowSelection();
  const GridPosition position = scoreGrid_->Position();
  const int track = position.track;
  const int frame = position.frame;
  const bool maskView = showMaskButton_->isChecked() && doc_.mask.has_value();
  const bool wholeScore = wholeScoreAction_->isChecked();

  ShownDisplay display;
  display.picture = DrawShownPicture(doc_, wholeScore ? kTrackCount - 1 : track,
                                     wholeScore ? kLastFrame : frame, maskView);
  display.zoom = zoom_;

  const bool used = IsUsed(doc_.score, track, frame);
  if (used) {
    const Cell cell = GetCell(doc_.score[track], frame);
    pointXBox_->SetValue(cell.point.x);
    pointYBox_->SetValue(cell.point.y);
    if (ModeShownName(cell.mode)) {
      modeLabel_->setText(ModeNameText(cell.mode));
    }
    const bool fill = cell.mode == ModeCode(DrawMode::Fill);
    cellDrawColorSwatch_->SetColor(fill ? cell.brushColor : cell.penColor);
    cellBackgroundColorSwatch_->SetColor(fill ? cell.penColor : cell.brushColor);
    if (pointerCrossCheck_->isChecked()) {
      display.cross = cell.point;
    }
  } else {
    modeLabel_->setText(NoModeText());
    // An empty cell has no point; the boxes show none rather than the last cell's.
    pointXBox_->SetBlank();
    pointYBox_->SetBlank();
  }
  pictureView_->SetDisplay(std::move(display));
  waitBox_->SetValue(doc_.frameWaits[frame]);
}

// The exit confirmation asks as it always has; only then, and only when there are unsaved
// changes, comes the question whether to save them.
void MainWindow::closeEvent(QCloseEvent* event) {
  if (!questions_.Confirm(this, tr("終了してもよろしいですか?")) || !SaveChangesFirst()) {
    event->ignore();
    return;
  }
  SaveSettings();
  event->accept();
}

void MainWindow::FocusGrid() {
  scoreGrid_->setFocus();
}

void MainWindow::Exit() {
  close();
}

}  // namespace pirukado
