#include "ui/widgets/cursors.h"

#include <QBitmap>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <functional>

#include "ui/widgets/tool_buttons.h"

namespace pirukado {

namespace {

constexpr int kSize = 32;
constexpr QPoint kHotSpot(0, kSize - 1);

// Draws a figure twice: widened in white for the outline that keeps it visible on dark
// pictures, then in black. Both go into the mask; only the black goes into the bitmap.
QCursor MakeCursor(const std::function<void(QPainter&, const QColor&, int extra)>& figure) {
  QImage picture(kSize, kSize, QImage::Format_ARGB32);
  picture.fill(Qt::transparent);
  {
    QPainter painter(&picture);
    figure(painter, Qt::white, 2);
    figure(painter, Qt::black, 0);
  }
  QImage bitmap(kSize, kSize, QImage::Format_Mono);
  QImage mask(kSize, kSize, QImage::Format_Mono);
  bitmap.setColorCount(2);
  mask.setColorCount(2);
  bitmap.setColor(0, qRgb(255, 255, 255));
  bitmap.setColor(1, qRgb(0, 0, 0));
  mask.setColor(0, qRgb(255, 255, 255));
  mask.setColor(1, qRgb(0, 0, 0));
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const QRgb p = picture.pixel(x, y);
      const bool opaque = qAlpha(p) >= 128;
      mask.setPixel(x, y, opaque ? 1 : 0);
      bitmap.setPixel(x, y, opaque && qRed(p) < 128 ? 1 : 0);
    }
  }
  return QCursor(QBitmap::fromImage(bitmap), QBitmap::fromImage(mask), kHotSpot.x(), kHotSpot.y());
}

QPen Pen(const QColor& color, int width) {
  return QPen(color, width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
}

// A dropper whose tip is the hot spot.
void Dropper(QPainter& p, const QColor& c, int extra) {
  p.setPen(Pen(c, 2 + extra));
  p.drawLine(QPoint(1, 30), QPoint(16, 15));
  p.setPen(Pen(c, 5 + extra));
  p.drawLine(QPoint(12, 19), QPoint(20, 11));
  p.setPen(Pen(c, 1 + extra));
  p.setBrush(c);
  p.drawEllipse(QPoint(24, 7), 5, 5);
  p.setPen(Pen(c, 2 + extra));
  p.drawLine(QPoint(15, 12), QPoint(19, 16));
}

// A tipped paint bucket pouring onto the hot spot.
void Bucket(QPainter& p, const QColor& c, int extra) {
  p.setPen(Pen(c, 2 + extra));
  p.setBrush(Qt::NoBrush);
  QPolygon pail;
  pail << QPoint(10, 14) << QPoint(21, 3) << QPoint(30, 12) << QPoint(19, 23);
  p.drawPolygon(pail);
  p.drawLine(QPoint(15, 9), QPoint(26, 20));
  QPainterPath drip;
  drip.moveTo(10, 14);
  drip.cubicTo(4, 18, 2, 24, 1, 30);
  p.drawPath(drip);
  p.setPen(Pen(c, 1 + extra));
  p.setBrush(c);
  p.drawEllipse(QPoint(2, 28), 2, 2);
}

// An arrow pointing at the hot spot with a small square: "move this point".
void PointMover(QPainter& p, const QColor& c, int extra) {
  p.setPen(Pen(c, 1 + extra));
  p.setBrush(c);
  QPolygon head;
  head << QPoint(0, 31) << QPoint(0, 19) << QPoint(12, 31);
  p.drawPolygon(head);
  p.setPen(Pen(c, 3 + extra));
  p.drawLine(QPoint(5, 26), QPoint(18, 13));
  p.setPen(Pen(c, 2 + extra));
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRect(19, 3, 9, 9));
}

}  // namespace

QCursor ProgramCursor(int number) {
  // Built on demand: a cursor is a few hundred bytes, and no picture outlives the
  // application object this way.
  switch (number) {
    case 1:
      return MakeCursor(Dropper);
    case 2:
      return MakeCursor(Bucket);
    case 3:
      return MakeCursor(PointMover);
    default:
      return QCursor(Qt::ArrowCursor);
  }
}

QCursor CursorForTool(std::uint8_t tool) {
  switch (CursorKindOf(tool)) {
    case ToolCursor::Cross:
      return QCursor(Qt::CrossCursor);
    case ToolCursor::Picker:
      return ProgramCursor(1);
    case ToolCursor::Fill:
      return ProgramCursor(2);
    case ToolCursor::PointEdit:
      return ProgramCursor(3);
    case ToolCursor::Arrow:
      break;
  }
  return QCursor(Qt::ArrowCursor);
}

}  // namespace pirukado
