/*
 * Shows a rendered display pixel for pixel, with temporary lines and inverted dotted rectangles
 * laid over it. Painting and pixel queries share RenderInto, which asks the display for one region
 * and then adds the feedback that falls into it. Feedback gathers in two lists until SetDisplay
 * replaces the display. Mouse positions go out in widget pixels, which are display pixels because
 * the widget is fixed to the display's size.
 */
#include "ui/widgets/picture_view_widget.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "ui/widgets/color_shape.h"

namespace pirukado {

namespace {

QPoint ToQPoint(Point p) {
  return QPoint(p.x, p.y);
}

// Pixel coordinates of the event; positions left of or above the control stay negative.
int X(const QMouseEvent* e) {
  // floor, not a plain cast: -0.4 becomes -1, outside the control, where a cast would give column
  // 0.
  return int(std::floor(e->position().x()));
}
int Y(const QMouseEvent* e) {
  return int(std::floor(e->position().y()));
}

}  // namespace

PictureViewWidget::PictureViewWidget(QWidget* parent) : QWidget(parent) {
  setObjectName("pictureView");
  setMouseTracking(true);
  // With these two attributes Qt does not erase the background first, so paintEvent must cover
  // each exposed pixel itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void PictureViewWidget::SetDisplay(ShownDisplay display) {
  display_ = std::move(display);
  lines_.clear();
  rects_.clear();
  const QSize size(display_.Width(), display_.Height());
  if (this->size() != size) {
    setFixedSize(size);
  }
  update();
}

QRect PictureViewWidget::Bounds(const FeedbackLine& line) {
  // Half the pen's width plus two spare pixels: a width of 5 gives a pad of 4. normalized() copes
  // with lines drawn leftwards or upwards.
  const int pad = line.width / 2 + 2;
  return QRect(ToQPoint(line.from), ToQPoint(line.to)).normalized().adjusted(-pad, -pad, pad, pad);
}

// The pixels [Left, Right) x [Top, Bottom).
QRect PictureViewWidget::Bounds(const Rect& r) {
  return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

void PictureViewWidget::AddFeedbackLine(const FeedbackLine& line) {
  lines_.push_back(line);
  update(Bounds(line));
}

void PictureViewWidget::ToggleFeedbackRect(const Rect& r) {
  const auto it = std::find(rects_.begin(), rects_.end(), r);
  if (it != rects_.end()) {
    rects_.erase(it);
  } else {
    rects_.push_back(r);
  }
  // Only the border changes; repaint its four edges.
  const QRect b = Bounds(r);
  if (b.isEmpty()) {
    return;
  }
  update(QRect(b.left(), b.top(), b.width(), 1));
  update(QRect(b.left(), b.bottom(), b.width(), 1));
  update(QRect(b.left(), b.top(), 1, b.height()));
  update(QRect(b.right(), b.top(), 1, b.height()));
}

QImage PictureViewWidget::RenderRegion(const QRect& region) const {
  QImage image(region.size(), QImage::Format_RGB32);
  if (!region.isEmpty()) {
    RenderInto(image, region);
  }
  return image;
}

void PictureViewWidget::RenderInto(QImage& image, const QRect& region) const {
  // The stride is passed in 32-bit pixels, not bytes. It comes from the image because the paint
  // buffer can be wider than the region.
  display_.RenderRegion(region.x(), region.y(), region.width(), region.height(),
                        reinterpret_cast<std::uint32_t*>(image.bits()), image.bytesPerLine() / 4);
  if (!lines_.empty()) {
    QPainter painter(&image);
    // Feedback is kept in display coordinates; the shift puts the region's corner at the image's
    // corner.
    painter.translate(-region.x(), -region.y());
    for (const FeedbackLine& line : lines_) {
      if (!Bounds(line).intersects(region)) {
        continue;
      }
      painter.setPen(QPen(ToQColor(line.color), std::max(1, line.width), Qt::SolidLine,
                          Qt::RoundCap, Qt::RoundJoin));
      painter.drawLine(ToQPoint(line.from), ToQPoint(line.to));
    }
  }
  for (const Rect& r : rects_) {
    // Rect's right and bottom lie one past the last pixel while QRect's are the last pixel itself,
    // hence the + 1 on the region's side.
    const int top = std::max(r.top, region.top());
    const int bottom = std::min(r.bottom, region.bottom() + 1);
    const int left = std::max(r.left, region.left());
    const int right = std::min(r.right, region.right() + 1);
    for (int y = top; y < bottom; ++y) {
      auto* row = reinterpret_cast<std::uint32_t*>(image.scanLine(y - region.y()));
      auto invert = [&](int x) {
        if (x >= left && x < right && OnFocusRect(r, x, y)) {
          // Flips red, green and blue and leaves the top byte alone. A dot shared by two
          // rectangles is flipped twice and shows the picture again.
          row[x - region.x()] ^= 0x00FFFFFF;
        }
      };
      if (y == r.top || y == r.bottom - 1) {
        for (int x = left; x < right; ++x) {
          invert(x);
        }
      } else {
        invert(r.left);
        // In a rectangle one pixel wide both sides are the same column, and a second inversion
        // would undo the first.
        if (r.right - 1 != r.left) {
          invert(r.right - 1);
        }
      }
    }
  }
}

Color PictureViewWidget::ShownPixel(int X, int Y) const {
  const QRgb p = RenderRegion(QRect(X, Y, 1, 1)).pixel(0, 0);
  return RGB(std::uint8_t(qRed(p)), std::uint8_t(qGreen(p)), std::uint8_t(qBlue(p)));
}

void PictureViewWidget::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  for (const QRect& r : event->region()) {
    const QRect region = r.intersected(rect());
    if (region.isEmpty()) {
      continue;
    }
    // One buffer kept between paints: a fresh one per paint costs page faults.
    if (scratch_.width() < region.width() || scratch_.height() < region.height()) {
      // Each side grows on its own and does not shrink: a 200 x 50 buffer asked for 100 x 80
      // becomes 200 x 80.
      scratch_ = QImage(std::max(scratch_.width(), region.width()),
                        std::max(scratch_.height(), region.height()), QImage::Format_RGB32);
    }
    RenderInto(scratch_, region);
    painter.drawImage(region.topLeft(), scratch_, QRect(QPoint(0, 0), region.size()));
  }
}

void PictureViewWidget::mousePressEvent(QMouseEvent* event) {
  emit mousePressed(event->button(), X(event), Y(event));
}

void PictureViewWidget::mouseMoveEvent(QMouseEvent* event) {
  emit mouseMoved(X(event), Y(event));
}

void PictureViewWidget::mouseReleaseEvent(QMouseEvent* event) {
  emit mouseReleased(event->button(), X(event), Y(event));
}

}  // namespace pirukado
