#pragma once

#include <QWidget>

#include "core/score/score.h"

namespace pirukado {

// A framed colour swatch. A press of any mouse button reports itself; what it does is the
// window's business.
class ColorShape : public QWidget {
  Q_OBJECT
 public:
  ColorShape(const QString& name, Color color, QWidget* parent = nullptr);

  Color GetColor() const { return color_; }
  void SetColor(Color color);
  QSize sizeHint() const override { return {36, 36}; }

 signals:
  void pressed(Qt::MouseButton button);
  // The colour shown changed.
  void colorChanged(Color color);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  Color color_;
};

QColor ToQColor(Color c);
Color FromQColor(const QColor& c);

}  // namespace pirukado
