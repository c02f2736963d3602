/*
 * Draws the score as a grid with a row per track and a column per frame, a numbered header above,
 * the song's outline below and a marker at the place being played. Mouse and keys change a cursor
 * object that holds position and selection; the handlers then scroll it into view and repaint. The
 * horizontal scroll bar's value is itself the leftmost frame column, and the geometry helpers work
 * from it. Signals report finished actions, such as a moved row or a released key, to the window.
 */
#include "ui/widgets/score_grid_widget.h"

#include <QFont>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace pirukado {

namespace {

QColor ToQColor(Color c) {
  return QColor(RedOf(c), GreenOf(c), BlueOf(c));
}

// Both ends belong to the selection: frames 3 to 5 include 5, and a single cell has equal first
// and last values.
bool Contains(const GridSelection& s, int frame, int track) {
  return s.firstFrame <= frame && frame <= s.lastFrame && s.firstTrack <= track &&
         track <= s.lastTrack;
}

// The grid's column of a frame and the frame of a column.
int ColumnOf(int frame) {
  // Column 0 holds the track numbers, so frame 0 sits in column 1 and the header counts it as 1.
  return frame + 1;
}
int FrameOf(int column) {
  return column - 1;
}

// The song's outline, and the line of the place being played: strong enough to read on
// every cell colour.
const QColor kSongWaveColor(46, 109, 180);
const QColor kPlayMarkerColor(222, 28, 36);
constexpr int kPlayMarkerWidth = 2;

}  // namespace

ScoreGridWidget::ScoreGridWidget(const Score& score, QWidget* parent)
    : QAbstractScrollArea(parent), score_(score) {
  setObjectName(QStringLiteral("scoreGrid"));
  setFocusPolicy(Qt::StrongFocus);
  // sizeHint counts the bar's height; a bar that came and went would change the room left for the
  // rows.
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  viewport()->setMouseTracking(true);
  viewport()->setAutoFillBackground(true);
  viewport()->setBackgroundRole(QPalette::Window);
  horizontalScrollBar()->setSingleStep(1);
  UpdateScrollRange();
}

GridPosition ScoreGridWidget::Position() const {
  return cursor_.Position();
}

GridCursor& ScoreGridWidget::Cursor() {
  return cursor_;
}

int ScoreGridWidget::Row() const {
  return cursor_.Track();
}

int ScoreGridWidget::Col() const {
  return ColumnOf(cursor_.Frame());
}

void ScoreGridWidget::MoveToFrame(int frame) {
  MoveTo(frame, cursor_.Track());
}

void ScoreGridWidget::MoveTo(int frame, int track) {
  // Takes the same path as a plain mouse click on the cell, so the cursor treats both alike.
  cursor_.Click(frame, track);
  EnsureCurrentVisible();
  viewport()->update();
}

void ScoreGridWidget::SetCurrentCell(int col, int row) {
  MoveTo(FrameOf(col), row);
}

void ScoreGridWidget::Select(const GridSelection& selection) {
  cursor_.Select(selection);
  EnsureCurrentVisible();
  viewport()->update();
}

void ScoreGridWidget::SetPosition(const GridPosition& position) {
  cursor_.SetPosition(position);
  EnsureCurrentVisible();
  viewport()->update();
}

void ScoreGridWidget::ShowFrameFirst(int frame) {
  ScrollToLeftColumn(ColumnOf(frame));
}

void ScoreGridWidget::ScrollToLeftColumn(int col) {
  // The bar holds the value within its range, so asking for a column near the end stops at the
  // last full page. A changed value comes back through scrollContentsBy, which repaints.
  horizontalScrollBar()->setValue(col);
}

int ScoreGridWidget::LeftCol() const {
  return horizontalScrollBar()->value();
}

void ScoreGridWidget::RepaintGrid() {
  viewport()->update();
}

QRect ScoreGridWidget::CellRect(int col, int row) const {
  const int y = kHeaderPitch + row * kRowPitch;
  if (col == 0) return QRect(0, y, kFixedWidth, kCellHeight);
  // Frame columns shift with the scroll position: with column 10 leftmost, column 12 starts two
  // pitches after the fixed part. A column scrolled off to the left would land on or before the
  // fixed part, so the painting code starts at LeftCol().
  const int x = kFixedPitch + (col - LeftCol()) * kColumnPitch;
  return QRect(x, y, kCellWidth, kCellHeight);
}

void ScoreGridWidget::SetSongWave(SongWaveShape shape) {
  if (shape == songWave_) return;
  songWave_ = std::move(shape);
  viewport()->update(QRect(0, SongStripTop(), viewport()->width(), kSongStripHeight));
}

void ScoreGridWidget::SetSongStripNote(const QString& note) {
  if (note == songStripNote_) return;
  songStripNote_ = note;
  viewport()->update(QRect(0, SongStripTop(), viewport()->width(), kSongStripHeight));
}

int ScoreGridWidget::SongStripTop() const {
  return kHeaderPitch + kTrackCount * kRowPitch;
}

QRect ScoreGridWidget::SongStripRect(int col) const {
  if (col == 0) return QRect(0, SongStripTop(), kFixedWidth, kSongStripHeight);
  const int x = kFixedPitch + (col - LeftCol()) * kColumnPitch;
  // A full pitch wide, unlike a cell, so the outline runs on from column to column without gaps.
  return QRect(x, SongStripTop(), kColumnPitch, kSongStripHeight);
}

void ScoreGridWidget::SetPlayMarker(int frame, double fraction) {
  frame = std::clamp(frame, 0, kLastFrame);
  // A NaN would pass through the clamp, never equal the stored fraction and end up in the rounding
  // of PlayMarkerX, so a value that is not finite counts as 0.
  fraction = std::isfinite(fraction) ? std::clamp(fraction, 0.0, 1.0) : 0.0;
  if (frame == markerFrame_ && fraction == markerFraction_) return;
  // PlayMarkerRect reads the marker fields, so the old place must be taken before they change. A
  // step that rounds to the same pixel repaints nothing.
  const QRect before = PlayMarkerRect();
  markerFrame_ = frame;
  markerFraction_ = fraction;
  const QRect after = PlayMarkerRect();
  if (before == after) return;
  if (!before.isEmpty()) viewport()->update(before);
  if (!after.isEmpty()) viewport()->update(after);
}

void ScoreGridWidget::ClearPlayMarker() {
  const QRect before = PlayMarkerRect();
  // A negative frame means that no marker is shown; the fraction left behind is not looked at
  // then.
  markerFrame_ = -1;
  if (!before.isEmpty()) viewport()->update(before);
}

std::optional<int> ScoreGridWidget::PlayMarkerX() const {
  if (markerFrame_ < 0) return std::nullopt;
  const int col = ColumnOf(markerFrame_);
  if (col < LeftCol() || col > LastVisibleColumn()) return std::nullopt;
  // The fraction is a share of the whole pitch: 0.5 stands half a pitch into the column, and 1.0
  // reaches the start of the next one.
  return CellRect(col, 0).left() + int(std::lround(markerFraction_ * kColumnPitch));
}

QRect ScoreGridWidget::PlayMarkerRect() const {
  const std::optional<int> x = PlayMarkerX();
  if (!x) return {};
  // With a width of 2 the marker covers pixels x - 1 and x, from the header down to the bottom of
  // the song strip.
  return QRect(*x - kPlayMarkerWidth / 2, 0, kPlayMarkerWidth, SongStripTop() + kSongStripHeight);
}

QSize ScoreGridWidget::sizeHint() const {
  // The width of the widget's border on both sides, not a frame of the score.
  const int frame = 2 * frameWidth();
  const int height = kHeaderPitch + kTrackCount * kRowPitch + kSongStripHeight +
                     horizontalScrollBar()->sizeHint().height() + frame;
  return QSize(kColumnPitch * 80 + frame, height);
}

QSize ScoreGridWidget::minimumSizeHint() const {
  const QSize hint = sizeHint();
  // The width may shrink to ten columns, but the height stays that of sizeHint because the rows
  // cannot scroll vertically.
  return QSize(kColumnPitch * 10 + 2 * frameWidth(), hint.height());
}

int ScoreGridWidget::FullyVisibleColumns() const {
  // Rounds down, while LastVisibleColumn rounds up: with room for ten and a half columns this
  // gives 10, and eleven are painted. At least 1, so that paging still moves in a very narrow
  // window.
  return std::max(1, (viewport()->width() - kFixedPitch) / kColumnPitch);
}

int ScoreGridWidget::LastVisibleColumn() const {
  const int partly = (viewport()->width() - kFixedPitch + kColumnPitch - 1) / kColumnPitch;
  // Does not fall below LeftCol(), even when the viewport has no room for a frame column; the
  // clamps in paintEvent rely on that.
  return std::min(kLastFrameColumn, LeftCol() + std::max(0, partly - 1));
}

int ScoreGridWidget::ColumnAtX(int x) const {
  // -1 stands for no column, left of the grid or after the last frame. The gap beside the track
  // numbers counts as column 0. An x past the viewport's right edge can still give a column, one
  // that is not on screen.
  if (x < 0) return -1;
  if (x < kFixedPitch) return 0;
  const int col = LeftCol() + (x - kFixedPitch) / kColumnPitch;
  return col <= kLastFrameColumn ? col : -1;
}

int ScoreGridWidget::RowAtY(int y) const {
  if (y < kHeaderPitch) return -1;
  const int row = (y - kHeaderPitch) / kRowPitch;
  // The song strip lies below the last row and gives -1, as the header does.
  return row < kTrackCount ? row : -1;
}

// For drags that leave the rows: the header counts as the first row and anything below the grid as
// the last, where RowAtY would give -1.
int ScoreGridWidget::RowNearY(int y) const {
  if (y < kHeaderPitch) return 0;
  return std::min((y - kHeaderPitch) / kRowPitch, kTrackCount - 1);
}

void ScoreGridWidget::UpdateScrollRange() {
  const int visible = FullyVisibleColumns();
  QScrollBar* bar = horizontalScrollBar();
  // The range ends where the last column is the last one fully visible: if the last column were
  // 100 and 30 fitted, the maximum would be 71, showing 71 to 100. The outer max keeps the range
  // valid when all columns fit.
  bar->setRange(kFirstFrameColumn, std::max(kFirstFrameColumn, kLastFrameColumn - visible + 1));
  bar->setPageStep(visible);
}

void ScoreGridWidget::EnsureCurrentVisible() {
  const int col = Col();
  const int visible = FullyVisibleColumns();
  // Scrolls no further than needed. With column 10 leftmost and 30 fully visible, column 45 makes
  // 16 the leftmost, so that 45 becomes the last full column.
  if (col < LeftCol()) {
    ScrollToLeftColumn(col);
  } else if (col >= LeftCol() + visible) {
    ScrollToLeftColumn(col - visible + 1);
  }
}

// Paints from back to front: grid lines, cells, header, song strip, focus frame, row drag mark,
// play marker. Qt clips painting to the exposed region, so the fills over the whole width do not
// wipe out the columns that the loops skip.
void ScoreGridWidget::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  QFont small = font();
  small.setPixelSize(kHeaderHeight - 3);
  painter.setFont(small);
  const QPalette& pal = palette();
  const QColor lineColor = pal.color(QPalette::Mid);
  const QColor fixedColor = pal.color(QPalette::Button);
  const QColor normalColor = pal.color(QPalette::Base);
  const QColor selectedColor = pal.color(QPalette::Highlight);
  const GridPosition pos = cursor_.Position();
  const int lastCol = LastVisibleColumn();
  const int gridWidth = kFixedPitch + kColumnPitch * (lastCol - LeftCol() + 1);
  const int gridHeight = kHeaderPitch + kTrackCount * kRowPitch;
  // Only the columns asked for are drawn: the play marker asks for a few pixels at a time.
  const QRect asked = event->rect();
  // A request that starts over the fixed column counts from the leftmost frame column, and the
  // clamps keep both ends among the columns on screen.
  const int firstAskedCol =
      std::clamp(LeftCol() + (std::max(asked.left(), kFixedPitch) - kFixedPitch) / kColumnPitch,
                 LeftCol(), lastCol);
  const int lastAskedCol =
      std::clamp(LeftCol() + (std::max(asked.right(), kFixedPitch) - kFixedPitch) / kColumnPitch,
                 LeftCol(), lastCol);

  // Grid lines first; the cells are filled on top, leaving one pixel to the right and below.
  painter.fillRect(QRect(0, 0, gridWidth, gridHeight), lineColor);
  for (int row = 0; row < kTrackCount; ++row) {
    painter.fillRect(CellRect(0, row), fixedColor);
    painter.setPen(pal.color(QPalette::ButtonText));
    painter.drawText(CellRect(0, row), Qt::AlignCenter, QString::number(row + 1));
    const Track& track = score_[row];
    for (int col = firstAskedCol; col <= lastAskedCol; ++col) {
      QColor color = normalColor;
      const int frame = FrameOf(col);
      // The selection hides a cell's own colour. A used frame whose mode has no grid colour looks
      // like an unused one.
      if (Contains(pos.selection, frame, row)) {
        color = selectedColor;
      } else if (track.used[frame]) {
        if (const std::optional<Color> mode = ModeGridColor(track.modes[frame])) {
          color = ToQColor(*mode);
        }
      }
      painter.fillRect(CellRect(col, row), color);
    }
  }

  // The header: frame numbers as the columns count them, at the first frame and every tenth.
  // A number reaches over the next few columns, so those left of the asked ones count too.
  painter.fillRect(QRect(0, 0, gridWidth, kHeaderHeight), fixedColor);
  painter.setPen(pal.color(QPalette::ButtonText));
  // The text box at column 20 reaches one pixel into column 24, so a repaint that begins at 24 has
  // to start four columns back.
  for (int col = std::max(LeftCol(), firstAskedCol - 4); col <= lastAskedCol; ++col) {
    if (col == kFirstFrameColumn || col % 10 == 0) {
      const QRect cell = CellRect(col, 0);
      painter.drawLine(cell.left(), kHeaderHeight - 3, cell.left(), kHeaderHeight - 1);
      painter.drawText(QRect(cell.left() + 1, 0, 4 * kColumnPitch, kHeaderHeight),
                       Qt::AlignLeft | Qt::AlignVCenter, QString::number(col));
    }
  }

  PaintSongStrip(painter, firstAskedCol, lastAskedCol, gridWidth);

  // The keyboard's cell gets a dotted frame while the grid has the focus.
  if (hasFocus() && Col() >= LeftCol() && Col() <= lastCol) {
    QPen pen(pal.color(QPalette::HighlightedText), 1, Qt::DotLine);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(CellRect(Col(), Row()).adjusted(0, 0, -1, -1));
  }

  // Where a dragged row will land.
  if (drag_ == Drag::Row && rowDragTo_ >= 0 && rowDragTo_ != rowDragFrom_) {
    // The bar lies on the edge the row moves towards: dragging row 5 up to row 2 marks the top of
    // row 2, dragging row 2 down to row 5 marks the bottom of row 5.
    const int y = CellRect(0, rowDragTo_).top() + (rowDragTo_ < rowDragFrom_ ? 0 : kCellHeight - 1);
    painter.fillRect(QRect(0, y - 1, gridWidth, 3), selectedColor);
    painter.fillRect(CellRect(0, rowDragFrom_), selectedColor);
  }

  // The place being played, over everything.
  const QRect marker = PlayMarkerRect();
  if (!marker.isEmpty()) painter.fillRect(marker, kPlayMarkerColor);
}

// Draws the strip for the given columns, which must be on screen: background first, then selection
// tint and tick marks, then the outline. gridWidth sets how far the background reaches to the
// right.
void ScoreGridWidget::PaintSongStrip(QPainter& painter, int firstCol, int lastCol, int gridWidth) {
  const QPalette& pal = palette();
  const int top = SongStripTop();
  const QRect fixed = SongStripRect(0);
  painter.fillRect(QRect(0, top, kFixedPitch, kSongStripHeight), pal.color(QPalette::Mid));
  painter.fillRect(fixed, pal.color(QPalette::Button));
  painter.setPen(pal.color(QPalette::ButtonText));
  painter.drawText(fixed, Qt::AlignCenter, QStringLiteral("\u266A"));
  painter.fillRect(QRect(kFixedPitch, top, gridWidth - kFixedPitch, kSongStripHeight),
                   pal.color(QPalette::Base));

  // The selected frames and the current one stand out a little, so that the part of the
  // song they play for can be told.
  const GridSelection selection = cursor_.Position().selection;
  QColor selected = pal.color(QPalette::Highlight);
  selected.setAlpha(48);
  QColor tick = pal.color(QPalette::Mid);
  tick.setAlpha(110);
  for (int col = firstCol; col <= lastCol; ++col) {
    const int frame = FrameOf(col);
    const QRect part = SongStripRect(col);
    if (selection.firstFrame <= frame && frame <= selection.lastFrame) {
      painter.fillRect(part, selected);
    }
    if (col == kFirstFrameColumn || col % 10 == 0) {
      painter.fillRect(QRect(part.left(), top, 1, kSongStripHeight), tick);
    }
  }
  // The note takes the outline's place and is shown only while there is no outline.
  if (songWave_.Empty()) {
    if (!songStripNote_.isEmpty()) {
      painter.setPen(pal.color(QPalette::PlaceholderText));
      painter.drawText(QRect(kFixedPitch + 4, top, gridWidth - kFixedPitch - 4, kSongStripHeight),
                       Qt::AlignLeft | Qt::AlignVCenter, songStripNote_);
    }
    return;
  }

  // Each pixel column from its lowest sample to its highest, at least one pixel tall; the
  // loudest sample of the song reaches the strip's edges.
  const int perFrame = songWave_.pixelsPerFrame;
  const double half = (kSongStripHeight - 4) / 2.0;
  const double middle = top + kSongStripHeight / 2.0;
  // 32767 / 64 is a whole-number division and gives 511. A song with a lower peak is scaled as if
  // it peaked at 511, so near silence stays small instead of filling the strip, and a peak of 0
  // causes no division by zero.
  const double scale = half / std::max(songWave_.peak, 32767 / 64);
  for (int col = firstCol; col <= lastCol; ++col) {
    const std::size_t frame = std::size_t(FrameOf(col));
    const int left = SongStripRect(col).left();
    for (int p = 0; p < perFrame; ++p) {
      // The entries of each frame lie one after another: with 4 pixels per frame, pixel 2 of frame
      // 10 is entry 42. Entries past the end or not present draw nothing. high and low are read at
      // the same index, so they must be as long as present.
      const std::size_t at = frame * std::size_t(perFrame) + std::size_t(p);
      if (at >= songWave_.present.size() || !songWave_.present[at]) continue;
      // Screen y grows downwards, so the highest sample gives the upper edge; floor and ceil round
      // the bar outwards.
      const int y0 = int(std::floor(middle - songWave_.high[at] * scale));
      const int y1 = std::max(int(std::ceil(middle - songWave_.low[at] * scale)), y0 + 1);
      painter.fillRect(QRect(left + p, y0, 1, y1 - y0), kSongWaveColor);
    }
  }
}

void ScoreGridWidget::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QPoint p = event->position().toPoint();
  const int col = ColumnAtX(p.x());
  const int row = RowAtY(p.y());
  // Presses on the header, on the song strip or after the last frame change nothing.
  if (col < 0 || row < 0) return;
  // A press on a track number starts dragging the whole row; a press on a cell starts a range
  // selection.
  if (col == 0) {
    drag_ = Drag::Row;
    rowDragFrom_ = rowDragTo_ = row;
  } else {
    if (event->modifiers() & Qt::ShiftModifier) {
      // With Shift the press acts like a drag to this cell rather than a new click.
      cursor_.DragTo(FrameOf(col), row);
    } else {
      cursor_.Click(FrameOf(col), row);
    }
    drag_ = Drag::Range;
    EnsureCurrentVisible();
  }
  viewport()->update();
}

void ScoreGridWidget::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  const int col = ColumnAtX(p.x());
  const int row = RowAtY(p.y());
  if (drag_ == Drag::Range) {
    // Past an edge the selection keeps to the nearest cell and the grid scrolls a column.
    int target = col;
    // Each move event past an edge scrolls one column, so a pointer held still does not scroll.
    // LeftCol() is read again after scrolling because the bar may already have been at its end.
    if (p.x() < kFixedPitch) {
      ScrollToLeftColumn(LeftCol() - 1);
      target = LeftCol();
    } else if (p.x() >= viewport()->width()) {
      ScrollToLeftColumn(LeftCol() + 1);
      target = std::min(kLastFrameColumn, LeftCol() + FullyVisibleColumns() - 1);
    } else if (col < 0) {
      // Inside the viewport but to the right of the last frame.
      target = kLastFrameColumn;
    }
    cursor_.DragTo(FrameOf(target), RowNearY(p.y()));
    viewport()->update();
  } else if (drag_ == Drag::Row) {
    rowDragTo_ = RowNearY(p.y());
    viewport()->update();
  }
  // Sent during drags as well as plain moves, with a column rather than a frame: 0 over the track
  // numbers, -1 over the header, the song strip or the space after the last frame.
  emit mouseMovedOverColumn(row < 0 ? -1 : col);
}

void ScoreGridWidget::mouseReleaseEvent(QMouseEvent* event) {
  // The drag state is copied and cleared before any signal goes out, so a slot that calls back
  // into the grid finds the drag finished.
  const Drag drag = drag_;
  drag_ = Drag::None;
  if (drag == Drag::Row && event->button() == Qt::LeftButton) {
    const int y = event->position().toPoint().y();
    const int to = RowNearY(y);
    const int from = rowDragFrom_;
    rowDragFrom_ = rowDragTo_ = -1;
    viewport()->update();
    // Letting go on the row where the drag began moves nothing. A move is reported before the
    // general release signal, which follows for each button.
    if (to != from) emit rowMoved(from, to);
  }
  emit mouseReleased();
}

void ScoreGridWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  // The second press of a double click arrives as this event alone; it selects like a press.
  mousePressEvent(event);
  // A double click starts no range drag: a slight move before the release must not pull
  // the anchor away from the stroke selection the double click makes.
  if (drag_ == Drag::Range) drag_ = Drag::None;
  if (event->button() == Qt::LeftButton) emit doubleClicked();
}

void ScoreGridWidget::wheelEvent(QWheelEvent* event) {
  // The grid only scrolls sideways, so either wheel direction moves the columns: three
  // columns per notch of 120.
  const QPoint angle = event->angleDelta();
  // A sideways turn takes precedence over a vertical one. Small steps add up: three deltas of 15
  // make 45, which moves one column and keeps 5 for the next event.
  wheelRemainder_ += angle.x() != 0 ? angle.x() : angle.y();
  const int columns = wheelRemainder_ / 40;
  // The division rounds towards zero, so the remainder keeps its sign: -50 moves one column and
  // leaves -10.
  wheelRemainder_ -= columns * 40;
  if (columns != 0) ScrollToLeftColumn(LeftCol() - columns);
  event->accept();
}

void ScoreGridWidget::keyPressEvent(QKeyEvent* event) {
  const bool shift = event->modifiers() & Qt::ShiftModifier;
  switch (event->key()) {
    case Qt::Key_Left:
      cursor_.Arrow(-1, 0, shift);
      break;
    case Qt::Key_Right:
      cursor_.Arrow(1, 0, shift);
      break;
    case Qt::Key_Up:
      cursor_.Arrow(0, -1, shift);
      break;
    case Qt::Key_Down:
      cursor_.Arrow(0, 1, shift);
      break;
    case Qt::Key_Home:
      // Home and End are expressed as steps from the current frame, to frame 0 or to the last
      // frame, so Shift is handled as for the arrow keys.
      cursor_.Arrow(-cursor_.Frame(), 0, shift);
      break;
    case Qt::Key_End:
      cursor_.Arrow(kLastFrame - cursor_.Frame(), 0, shift);
      break;
    case Qt::Key_PageUp:
      cursor_.Arrow(-FullyVisibleColumns(), 0, shift);
      break;
    case Qt::Key_PageDown:
      cursor_.Arrow(FullyVisibleColumns(), 0, shift);
      break;
    default:
      // Other keys go to the base class and skip the scroll and repaint below.
      QAbstractScrollArea::keyPressEvent(event);
      return;
  }
  EnsureCurrentVisible();
  viewport()->update();
  event->accept();
}

void ScoreGridWidget::keyReleaseEvent(QKeyEvent* event) {
  // One refresh when the key is let go, not one per auto-repeat.
  if (event->isAutoRepeat()) return;
  emit keyReleased();
}

void ScoreGridWidget::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // The number of columns that fit depends on the width, so the range and the page step are worked
  // out anew.
  UpdateScrollRange();
}

void ScoreGridWidget::scrollContentsBy(int /*dx*/, int /*dy*/) {
  // Qt calls this when the bar moves. The amounts are in bar steps, here columns and not pixels,
  // and shifting the picture would carry the fixed column along, so the whole viewport is
  // repainted.
  viewport()->update();
}

void ScoreGridWidget::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  // The dotted frame around the current cell depends on the focus, so gaining and losing it both
  // repaint.
  viewport()->update();
}

void ScoreGridWidget::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  viewport()->update();
}

}  // namespace pirukado
