#include "ui/widgets/score_grid_widget.h"

#include <QFont>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>

namespace pirukado {

namespace {

QColor ToQColor(Color c) {
  return QColor(RedOf(c), GreenOf(c), BlueOf(c));
}

bool Contains(const GridSelection& s, int col, int row) {
  return s.left <= col && col <= s.right && s.top <= row && row <= s.bottom;
}

}  // namespace

ScoreGridWidget::ScoreGridWidget(const Score& score, QWidget* parent)
    : QAbstractScrollArea(parent), score_(score) {
  setObjectName(QStringLiteral("scoreGrid"));
  setFocusPolicy(Qt::StrongFocus);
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
  return cursor_.Row();
}

int ScoreGridWidget::Col() const {
  return cursor_.Col();
}

void ScoreGridWidget::SetCol(int col) {
  SetCurrentCell(col, cursor_.Row());
}

void ScoreGridWidget::SetCurrentCell(int col, int row) {
  cursor_.SetCurrent(col, row);
  EnsureCurrentVisible();
  viewport()->update();
}

void ScoreGridWidget::SetSelection(int leftCol, int topRow, int rightCol, int bottomRow) {
  cursor_.SetSelection(leftCol, topRow, rightCol, bottomRow);
  EnsureCurrentVisible();
  viewport()->update();
}

void ScoreGridWidget::SetPosition(const GridPosition& position) {
  cursor_.SetPosition(position);
  EnsureCurrentVisible();
  viewport()->update();
}

void ScoreGridWidget::ScrollToLeftColumn(int col) {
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
  const int x = kFixedPitch + (col - LeftCol()) * kColumnPitch;
  return QRect(x, y, kCellWidth, kCellHeight);
}

QSize ScoreGridWidget::sizeHint() const {
  const int frame = 2 * frameWidth();
  const int height =
      kHeaderPitch + kTrackCount * kRowPitch + horizontalScrollBar()->sizeHint().height() + frame;
  return QSize(kColumnPitch * 80 + frame, height);
}

QSize ScoreGridWidget::minimumSizeHint() const {
  const QSize hint = sizeHint();
  return QSize(kColumnPitch * 10 + 2 * frameWidth(), hint.height());
}

int ScoreGridWidget::FullyVisibleColumns() const {
  return std::max(1, (viewport()->width() - kFixedPitch) / kColumnPitch);
}

int ScoreGridWidget::LastVisibleColumn() const {
  const int partly = (viewport()->width() - kFixedPitch + kColumnPitch - 1) / kColumnPitch;
  return std::min(kLastFrameColumn, LeftCol() + std::max(0, partly - 1));
}

int ScoreGridWidget::ColumnAtX(int x) const {
  if (x < 0) return -1;
  if (x < kFixedPitch) return 0;
  const int col = LeftCol() + (x - kFixedPitch) / kColumnPitch;
  return col <= kLastFrameColumn ? col : -1;
}

int ScoreGridWidget::RowAtY(int y) const {
  if (y < kHeaderPitch) return -1;
  const int row = (y - kHeaderPitch) / kRowPitch;
  return row < kTrackCount ? row : -1;
}

int ScoreGridWidget::RowNearY(int y) const {
  if (y < kHeaderPitch) return 0;
  return std::min((y - kHeaderPitch) / kRowPitch, kTrackCount - 1);
}

void ScoreGridWidget::UpdateScrollRange() {
  const int visible = FullyVisibleColumns();
  QScrollBar* bar = horizontalScrollBar();
  bar->setRange(kFirstFrameColumn, std::max(kFirstFrameColumn, kLastFrameColumn - visible + 1));
  bar->setPageStep(visible);
}

void ScoreGridWidget::EnsureCurrentVisible() {
  const int col = cursor_.Col();
  const int visible = FullyVisibleColumns();
  if (col < LeftCol()) {
    ScrollToLeftColumn(col);
  } else if (col >= LeftCol() + visible) {
    ScrollToLeftColumn(col - visible + 1);
  }
}

void ScoreGridWidget::paintEvent(QPaintEvent* /*event*/) {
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

  // Grid lines first; the cells are filled on top, leaving one pixel to the right and below.
  painter.fillRect(QRect(0, 0, gridWidth, gridHeight), lineColor);
  for (int row = 0; row < kTrackCount; ++row) {
    painter.fillRect(CellRect(0, row), fixedColor);
    painter.setPen(pal.color(QPalette::ButtonText));
    painter.drawText(CellRect(0, row), Qt::AlignCenter, QString::number(row + 1));
    const Track& track = score_[row];
    for (int col = LeftCol(); col <= lastCol; ++col) {
      QColor color = normalColor;
      if (Contains(pos.selection, col, row)) {
        color = selectedColor;
      } else if (track.used[col - 1]) {
        if (const std::optional<Color> mode = ModeGridColor(track.modes[col - 1])) {
          color = ToQColor(*mode);
        }
      }
      painter.fillRect(CellRect(col, row), color);
    }
  }

  // The header: frame numbers as the columns count them, at the first frame and every tenth.
  painter.fillRect(QRect(0, 0, gridWidth, kHeaderHeight), fixedColor);
  painter.setPen(pal.color(QPalette::ButtonText));
  for (int col = LeftCol(); col <= lastCol; ++col) {
    if (col == kFirstFrameColumn || col % 10 == 0) {
      const QRect cell = CellRect(col, 0);
      painter.drawLine(cell.left(), kHeaderHeight - 3, cell.left(), kHeaderHeight - 1);
      painter.drawText(QRect(cell.left() + 1, 0, 4 * kColumnPitch, kHeaderHeight),
                       Qt::AlignLeft | Qt::AlignVCenter, QString::number(col));
    }
  }

  // The keyboard's cell gets a dotted frame while the grid has the focus.
  if (hasFocus() && cursor_.Col() >= LeftCol() && cursor_.Col() <= lastCol) {
    QPen pen(pal.color(QPalette::HighlightedText), 1, Qt::DotLine);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(CellRect(cursor_.Col(), cursor_.Row()).adjusted(0, 0, -1, -1));
  }

  // Where a dragged row will land.
  if (drag_ == Drag::Row && rowDragTo_ >= 0 && rowDragTo_ != rowDragFrom_) {
    const int y = CellRect(0, rowDragTo_).top() + (rowDragTo_ < rowDragFrom_ ? 0 : kCellHeight - 1);
    painter.fillRect(QRect(0, y - 1, gridWidth, 3), selectedColor);
    painter.fillRect(CellRect(0, rowDragFrom_), selectedColor);
  }
}

void ScoreGridWidget::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QPoint p = event->position().toPoint();
  const int col = ColumnAtX(p.x());
  const int row = RowAtY(p.y());
  if (col < 0 || row < 0) return;
  if (col == 0) {
    drag_ = Drag::Row;
    rowDragFrom_ = rowDragTo_ = row;
  } else {
    if (event->modifiers() & Qt::ShiftModifier) {
      cursor_.DragTo(col, row);
    } else {
      cursor_.Click(col, row);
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
    if (p.x() < kFixedPitch) {
      ScrollToLeftColumn(LeftCol() - 1);
      target = LeftCol();
    } else if (p.x() >= viewport()->width()) {
      ScrollToLeftColumn(LeftCol() + 1);
      target = std::min(kLastFrameColumn, LeftCol() + FullyVisibleColumns() - 1);
    } else if (col < 0) {
      target = kLastFrameColumn;
    }
    cursor_.DragTo(target, RowNearY(p.y()));
    viewport()->update();
  } else if (drag_ == Drag::Row) {
    rowDragTo_ = RowNearY(p.y());
    viewport()->update();
  }
  emit mouseMovedOverColumn(row < 0 ? -1 : col);
}

void ScoreGridWidget::mouseReleaseEvent(QMouseEvent* event) {
  const Drag drag = drag_;
  drag_ = Drag::None;
  if (drag == Drag::Row && event->button() == Qt::LeftButton) {
    const int y = event->position().toPoint().y();
    const int to = RowNearY(y);
    const int from = rowDragFrom_;
    rowDragFrom_ = rowDragTo_ = -1;
    viewport()->update();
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
  wheelRemainder_ += angle.x() != 0 ? angle.x() : angle.y();
  const int columns = wheelRemainder_ / 40;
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
      cursor_.Arrow(kFirstFrameColumn - cursor_.Col(), 0, shift);
      break;
    case Qt::Key_End:
      cursor_.Arrow(kLastFrameColumn - cursor_.Col(), 0, shift);
      break;
    case Qt::Key_PageUp:
      cursor_.Arrow(-FullyVisibleColumns(), 0, shift);
      break;
    case Qt::Key_PageDown:
      cursor_.Arrow(FullyVisibleColumns(), 0, shift);
      break;
    default:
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
  UpdateScrollRange();
}

void ScoreGridWidget::scrollContentsBy(int /*dx*/, int /*dy*/) {
  viewport()->update();
}

void ScoreGridWidget::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  viewport()->update();
}

void ScoreGridWidget::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  viewport()->update();
}

}  // namespace pirukado
