/*
 * Paints a colour swatch and turns mouse and keyboard presses into one signal, leaving the
 * response to whoever is connected. After construction the colour changes only through SetColor,
 * which repaints and announces a real change. The two converters at the top translate between the
 * packed colour and Qt's own type.
 */
#include "ui/widgets/color_shape.h"

#include <QKeyEvent>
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
  // Tab reaches the swatch; a click leaves the focus where it was.
  setFocusPolicy(Qt::TabFocus);
}

void ColorShape::SetColor(Color color) {
  // Setting the colour already shown neither repaints nor emits, so two parties that update each
  // other from the signal settle instead of looping.
  if (color != color_) {
    color_ = color;
    update();
    emit colorChanged(color);
  }
}

void ColorShape::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(QPen(isEnabled() ? Qt::black : Qt::darkGray, 1));
  painter.setBrush(ToQColor(color_));
  // A one-pixel outline covers one pixel more than the rectangle's size, so a 36 x 36 swatch draws
  // 35 x 35.
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
  if (hasFocus()) {
    painter.setPen(QPen(palette().highlight().color(), 2, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect().adjusted(1, 1, -2, -2));
  }
}

// Space or Enter opens what a click opens.
void ColorShape::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return ||
      event->key() == Qt::Key_Enter) {
    emit pressed(Qt::LeftButton);
    event->accept();
    return;
  }
  QWidget::keyPressEvent(event);
}

void ColorShape::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  update();
}

void ColorShape::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  update();
}

void ColorShape::mousePressEvent(QMouseEvent* event) {
  emit pressed(event->button());
  event->accept();
}

}  // namespace pirukado
