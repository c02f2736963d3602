#include "ui/widgets/color_shape.h"

#include <QMouseEvent>
#include <QPainter>

namespace pirukado {

QColor ToQColor(Color c) {
  return QColor(RedOf(c), GreenOf(c), BlueOf(c));
}

Color FromQColor(const QColor& c) {
  return RGB(std::uint8_t(c.red()), std::uint8_t(c.green()), std::uint8_t(c.blue()));
}

ColorShape::ColorShape(const QString& name, Color color, QWidget* parent)
    : QWidget(parent), color_(color) {
  setObjectName(name);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  setCursor(Qt::PointingHandCursor);
}

void ColorShape::SetColor(Color color) {
  if (color != color_) {
    color_ = color;
    update();
  }
}

void ColorShape::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(QPen(isEnabled() ? Qt::black : Qt::darkGray, 1));
  painter.setBrush(ToQColor(color_));
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void ColorShape::mousePressEvent(QMouseEvent* event) {
  emit pressed(event->button());
  event->accept();
}

}  // namespace pirukado
