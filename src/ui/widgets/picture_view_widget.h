#pragma once

#include <QImage>
#include <QWidget>
#include <vector>

#include "core/render/shown_display.h"
#include "core/score/score.h"

namespace pirukado {

// The picture control: shows a ShownDisplay one display pixel per screen pixel,
// sizing itself to it, and paints only the exposed region. While a stroke is drawn it also
// shows quick feedback (lines, inverted dotted rectangles) until the next display replaces
// it. Mouse events are reported in display pixels.
class PictureViewWidget : public QWidget {
  Q_OBJECT
 public:
  explicit PictureViewWidget(QWidget* parent = nullptr);

  // Replaces the display (and drops any feedback).
  void SetDisplay(ShownDisplay display);
  const ShownDisplay& Display() const { return display_; }

  struct FeedbackLine {
    Point from, to;
    Color color = 0;
    int width = 1;
  };
  void AddFeedbackLine(const FeedbackLine& line);
  // Draws a dotted inverted rectangle, or erases it when it is already shown.
  void ToggleFeedbackRect(const Rect& r);
  int FeedbackCount() const { return int(lines_.size() + rects_.size()); }

  // The pixel shown at (X, Y), feedback included, as 0x00BBGGRR; white outside.
  Color ShownPixel(int X, int Y) const;
  // The shown pixels of a region, feedback included.
  QImage RenderRegion(const QRect& region) const;

 signals:
  void mousePressed(Qt::MouseButton button, int X, int Y);
  void mouseMoved(int X, int Y);
  void mouseReleased(Qt::MouseButton button, int X, int Y);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  // Writes the shown pixels of `region` into the top-left corner of `image`, which is at
  // least as large.
  void RenderInto(QImage& image, const QRect& region) const;
  static QRect Bounds(const FeedbackLine& line);
  static QRect Bounds(const Rect& r);

  ShownDisplay display_;
  std::vector<FeedbackLine> lines_;
  std::vector<Rect> rects_;
  QImage scratch_;
};

}  // namespace pirukado
