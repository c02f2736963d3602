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
#include "ui/dialogs/about_dialog.h"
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
  BindSettings();
  caption_ = windowTitle();
  setAcceptDrops(true);

  ConnectSongCommands();
  ConnectPlayCommands();
  ConnectScoreAdjustCommands();
  ConnectViewCommands();
  ConnectOptionCommands();
  ConnectDrawingInput();
  LetNumberBoxesPassUndoKeys();
  // Enter or Escape in a number box ends the typing: the keys go back to the grid, so that
  // the next digit picks a tool instead of lengthening the number.
  for (SpinEdit* box : findChildren<SpinEdit*>()) {
    connect(box, &SpinEdit::typingFinished, this, [this] {
      FocusGrid();
      ShowNote(tr("入力しました。キー操作はスコアに戻ります。"));
    });
  }

  SetStartDefaults();
  // The document as the program starts is where the history begins, and counts as saved.
  history_.Reset(doc_);
  ShowHistoryState();
  ShowRecentFiles();
  // Room for the controls, the grid with its song strip and a picture at zoom 3, within the
  // screen's free area.
  QSize size(1240, 864);
  if (const QScreen* screen = this->screen()) {
    size = size.boundedTo(screen->availableGeometry().size() - QSize(16, 40));
  }
  resize(size);
  scoreGrid_->setFocus();
}

MainWindow::~MainWindow() {
  EndPlayCommands();
}

// The start-up defaults, in the order the program has always set them.
void MainWindow::SetStartDefaults() {
  doc_.clipboard.count = 0;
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
  const bool wholeScore = settings_.Flag(Setting::WholeScore);

  ShownDisplay display;
  display.picture = DrawShownPicture(doc_, wholeScore ? kTrackCount - 1 : track,
                                     wholeScore ? kLastFrame : frame, maskView);
  display.zoom = settings_.Number(Setting::Zoom);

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
    if (settings_.Flag(Setting::PointerCross)) {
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

// One question on the way out: with unsaved changes, whether to save them (save, don't
// save, cancel); without, the exit confirmation as it has always been.
void MainWindow::closeEvent(QCloseEvent* event) {
  const bool goOn =
      IsModified() ? SaveChangesFirst() : questions_.Confirm(this, tr("終了してもよろしいですか?"));
  if (!goOn) {
    event->ignore();
    return;
  }
  SaveSettings();
  event->accept();
}

void MainWindow::ShowAbout() {
  AboutDialog about(this);
  about.exec();
  FocusGrid();
}

void MainWindow::FocusGrid() {
  scoreGrid_->setFocus();
}

void MainWindow::Exit() {
  close();
}

}  // namespace pirukado
