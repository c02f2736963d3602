#pragma once

#include <QAbstractScrollArea>
#include <QRect>
#include <QString>
#include <optional>

#include "core/drawing/grid_cursor.h"
#include "core/score/score.h"
#include "ui/audio/song_waveform.h"

class QPainter;

namespace pirukado {

// The score grid: the score as 5 rows (tracks) by 500 frame columns plus the fixed column 0
// that numbers the tracks from 1, under a header row that numbers the frame columns. A strip
// under the tracks shows the song along the frames, and a marker the place being played.
// The grid only shows the score and keeps the cursor; it reports what the user did and
// leaves every change of the score to the window.
class ScoreGridWidget : public QAbstractScrollArea {
  Q_OBJECT
 public:
  static constexpr int kCellWidth = 8;
  static constexpr int kCellHeight = 14;
  static constexpr int kLineWidth = 1;
  static constexpr int kColumnPitch = kCellWidth + kLineWidth;
  static constexpr int kSongStripHeight = 24;

  explicit ScoreGridWidget(const Score& score, QWidget* parent = nullptr);

  // Grid columns that hold frames: frame f is column f + 1; column 0 numbers the tracks.
  static constexpr int kFirstFrameColumn = 1;
  static constexpr int kLastFrameColumn = kFrameCount;

  // The cursor in frames and tracks, as the commands take it.
  GridPosition Position() const;
  GridCursor& Cursor();
  // The current cell moves to the frame, same track; both corners (repaints).
  void MoveToFrame(int frame);
  void MoveTo(int frame, int track);
  // Anchor on the selection's first corner, current cell on its last; scrolls only when the
  // current cell is out of sight, so a following ShowFrameFirst decides what is shown.
  void Select(const GridSelection& selection);
  // The current cell and selection as Position() gave them.
  void SetPosition(const GridPosition& position);
  void ShowFrameFirst(int frame);  // the frame's column becomes the leftmost shown

  // The grid as the user sees it, in columns (frame + 1) and rows (tracks).
  int Row() const;
  int Col() const;
  void SetCurrentCell(int col, int row);
  void ScrollToLeftColumn(int col);  // make col the leftmost visible column
  int LeftCol() const;
  void RepaintGrid();                      // after the score changed
  QRect CellRect(int col, int row) const;  // viewport coordinates, for tests

  // The song's strip: each frame's column shows the song it plays for, kColumnPitch pixels
  // a frame (ShapeSongWave with that many pixels per frame). An empty shape shows no song.
  void SetSongWave(SongWaveShape shape);
  bool HasSongWave() const { return !songWave_.Empty(); }
  // A short note shown in the strip while it has no waveform, such as that one is being
  // made; empty for none.
  void SetSongStripNote(const QString& note);
  QString SongStripNote() const { return songStripNote_; }
  // A frame column's part of the strip, grid line included (col as CellRect takes it).
  QRect SongStripRect(int col) const;
  // The place being played: a line across the grid at that fraction (0 to 1) of the frame's
  // column. Only the old and the new line are drawn again, so it may move often.
  void SetPlayMarker(int frame, double fraction);
  void ClearPlayMarker();
  // The marker's x in viewport coordinates; none when there is no marker or it is out of
  // sight.
  std::optional<int> PlayMarkerX() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 signals:
  void mouseMovedOverColumn(int column);      // window shows the column and the selection
  void mouseReleased();                       // window: RefreshDisplay
  void keyReleased();                         // window: RefreshDisplay
  void rowMoved(int fromIndex, int toIndex);  // drag of a row by its fixed cell
  void doubleClicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  enum class Drag { None, Range, Row };

  static constexpr int kRowPitch = kCellHeight + kLineWidth;
  // The header row of frame numbers and the fixed column of track numbers.
  static constexpr int kHeaderHeight = 13;
  static constexpr int kHeaderPitch = kHeaderHeight + kLineWidth;
  static constexpr int kFixedWidth = 14;
  static constexpr int kFixedPitch = kFixedWidth + kLineWidth;

  int FullyVisibleColumns() const;
  int LastVisibleColumn() const;
  int ColumnAtX(int x) const;  // -1 right of the last column
  int RowAtY(int y) const;     // -1 in the header or below the last row
  int RowNearY(int y) const;   // the row at y, or the nearest one above or below
  void UpdateScrollRange();
  int SongStripTop() const;
  QRect PlayMarkerRect() const;  // what the marker covers now; empty for none
  void PaintSongStrip(QPainter& painter, int firstCol, int lastCol, int gridWidth);
  void EnsureCurrentVisible();

  const Score& score_;
  GridCursor cursor_;
  Drag drag_ = Drag::None;
  int rowDragFrom_ = -1;
  int rowDragTo_ = -1;
  int wheelRemainder_ = 0;  // eighths of a degree not yet turned into columns
  SongWaveShape songWave_;
  QString songStripNote_;
  // The marker's frame and fraction of its column; frame -1 for no marker.
  int markerFrame_ = -1;
  double markerFraction_ = 0.0;
};

}  // namespace pirukado
