// The status bar: the tool and what it expects next, the picture position under the mouse,
// the current track and frame, and the selection. Tracks and frames count from 1 here as in
// the grid's headers and its labels.
#include <QLabel>
#include <QStatusBar>

#include "core/drawing/grid_cursor.h"
#include "ui/main_window/main_window.h"
#include "ui/mode_text.h"
#include "ui/widgets/score_grid_widget.h"
#include "ui/widgets/tool_buttons.h"

namespace pirukado {

namespace {

// A drag of a path tool (Pen, Bézier) continues the path of the cell just before it in the
// same track, when that cell is one of a path too.
bool JoinsStrokeBefore(const Score& score, std::uint8_t tool, int track, int frame) {
  if (!ContinuesPath(tool) || frame == 0 || !IsUsed(score, track, frame - 1)) {
    return false;
  }
  return ContinuesPath(score[track].modes[frame - 1]);
}

}  // namespace

void MainWindow::BuildStatusLine() {
  QStatusBar* bar = statusBar();
  bar->setObjectName("statusLine");
  toolStatus_ = new QLabel;
  toolStatus_->setObjectName("toolStatus");
  positionStatus_ = new QLabel;
  positionStatus_->setObjectName("positionStatus");
  cellStatus_ = new QLabel;
  cellStatus_->setObjectName("cellStatus");
  selectionStatus_ = new QLabel;
  selectionStatus_->setObjectName("selectionStatus");
  bar->addWidget(toolStatus_, 1);
  for (QLabel* label : {positionStatus_, cellStatus_, selectionStatus_}) {
    bar->addPermanentWidget(label);
  }
}

void MainWindow::ShowStatus() {
  const GridPosition position = scoreGrid_->Position();
  const int track = position.track;
  const int frame = position.frame;
  QString tool;
  if (const ModeInfo* mode = FindModeInfo(tool_)) {
    // The tool's name, then what it expects of the mouse.
    tool = tr("%1：%2").arg(ToolHintText(mode->code), ToolExpectsText(tool_));
  }
  // A filled shape takes the background swatch's colour inside, white unless changed, so
  // that a first filled rectangle on white would look like an outline: name it.
  if (FillsWithBackground(tool_)) {
    const Color fill = settings_.ColourOf(Setting::BackgroundColor);
    tool += tr("（塗りの色は背景色 #%1）")
                .arg(QStringLiteral("%1%2%3")
                         .arg(int(fill & 0xFF), 2, 16, QLatin1Char('0'))
                         .arg(int((fill >> 8) & 0xFF), 2, 16, QLatin1Char('0'))
                         .arg(int((fill >> 16) & 0xFF), 2, 16, QLatin1Char('0'))
                         .toUpper());
  }
  if (JoinsStrokeBefore(doc_.score, tool_, track, frame)) {
    tool += tr("（前のストロークにつながります。離すには1フレーム空けてください）");
  }
  // On a used last frame the next stroke has no room to go on.
  if (frame == kLastFrame && IsUsed(doc_.score, track, frame)) {
    tool = TrackFullText();
  }
  toolStatus_->setText(tool);
  cellStatus_->setText(tr("トラック %1  フレーム %2").arg(track + 1).arg(frame + 1));
  const GridSelection& s = position.selection;
  QString selection = tr("選択 フレーム %1～%2（%3）")
                          .arg(s.firstFrame + 1)
                          .arg(s.lastFrame + 1)
                          .arg(s.FrameCount());
  if (s.lastTrack != s.firstTrack) {
    selection += tr(" トラック %1～%2").arg(s.firstTrack + 1).arg(s.lastTrack + 1);
  }
  selectionStatus_->setText(selection);
}

void MainWindow::ShowNote(const QString& note) {
  // In place of the tool's line for a while; the position, cell and selection stay.
  statusBar()->showMessage(note, kNoteMilliseconds);
}

// A stroke reached the track's last frame, where recording stops.
QString MainWindow::TrackFullText() const {
  return tr("トラックがいっぱいです：ストロークは最後のフレーム %1 で止まります").arg(kFrameCount);
}

void MainWindow::ShowPicturePosition(Point point) {
  positionStatus_->setText(tr("X=%1 Y=%2").arg(point.x).arg(point.y));
}

}  // namespace pirukado
