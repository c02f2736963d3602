#include "ui/widgets/tool_buttons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include "core/score/score.h"

namespace pirukado {

QIcon ToolIcon(std::uint8_t tool) {
  constexpr int kSize = 24;
  QPixmap pixmap(kSize, kSize);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor ink(30, 30, 30);
  const QColor fill(70, 130, 200);
  p.setPen(QPen(ink, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  const QRect box(4, 6, 16, 12);
  switch (static_cast<DrawMode>(tool)) {
    case DrawMode::Pen: {
      QPainterPath path;
      path.moveTo(3, 18);
      path.lineTo(8, 8);
      path.lineTo(13, 15);
      path.lineTo(20, 5);
      p.drawPath(path);
      break;
    }
    case DrawMode::Picker:
      p.drawLine(QPoint(4, 20), QPoint(14, 10));
      p.setBrush(ink);
      p.drawEllipse(QPoint(17, 7), 4, 4);
      p.drawLine(QPoint(12, 8), QPoint(16, 12));
      break;
    case DrawMode::Fill: {
      QPolygon pail;
      pail << QPoint(5, 11) << QPoint(12, 4) << QPoint(19, 11) << QPoint(12, 18);
      p.setBrush(fill);
      p.drawPolygon(pail);
      p.setPen(QPen(fill, 2, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPoint(5, 12), QPoint(4, 20));
      break;
    }
    case DrawMode::Rect:
      p.drawRect(box);
      break;
    case DrawMode::Ellipse:
      p.drawEllipse(box);
      break;
    case DrawMode::FillRect:
      p.setBrush(fill);
      p.drawRect(box);
      break;
    case DrawMode::FillEllipse:
      p.setBrush(fill);
      p.drawEllipse(box);
      break;
    case DrawMode::PointEdit:
      p.setBrush(ink);
      p.drawPolygon(QPolygon({QPoint(4, 4), QPoint(4, 15), QPoint(8, 11), QPoint(12, 18),
                              QPoint(14, 17), QPoint(10, 10), QPoint(15, 10)}));
      p.setBrush(Qt::NoBrush);
      p.drawRect(QRect(15, 14, 5, 5));
      break;
    case DrawMode::Bezier: {
      QPainterPath path;
      path.moveTo(3, 18);
      path.cubicTo(6, 0, 16, 26, 21, 6);
      p.drawPath(path);
      p.setPen(QPen(ink, 1, Qt::DotLine));
      p.drawLine(QPoint(3, 18), QPoint(6, 4));
      p.drawLine(QPoint(21, 6), QPoint(17, 20));
      break;
    }
    case DrawMode::Dot:
      p.setBrush(ink);
      p.drawEllipse(QPoint(12, 12), 4, 4);
      break;
    case DrawMode::RoundRect:
      p.drawRoundedRect(box, 4, 4);
      break;
    case DrawMode::FillRoundRect:
      p.setBrush(fill);
      p.drawRoundedRect(box, 4, 4);
      break;
    default:
      break;
  }
  p.end();
  return QIcon(pixmap);
}

QString ToolButtonName(std::uint8_t tool) {
  switch (static_cast<DrawMode>(tool)) {
    case DrawMode::Pen:
      return QStringLiteral("penToolButton");
    case DrawMode::Picker:
      return QStringLiteral("pickerToolButton");
    case DrawMode::Fill:
      return QStringLiteral("fillToolButton");
    case DrawMode::Rect:
      return QStringLiteral("rectangleToolButton");
    case DrawMode::Ellipse:
      return QStringLiteral("ellipseToolButton");
    case DrawMode::FillRect:
      return QStringLiteral("filledRectangleToolButton");
    case DrawMode::FillEllipse:
      return QStringLiteral("filledEllipseToolButton");
    case DrawMode::PointEdit:
      return QStringLiteral("pointEditToolButton");
    case DrawMode::Bezier:
      return QStringLiteral("bezierToolButton");
    case DrawMode::Dot:
      return QStringLiteral("dotToolButton");
    case DrawMode::RoundRect:
      return QStringLiteral("roundRectangleToolButton");
    case DrawMode::FillRoundRect:
      return QStringLiteral("filledRoundRectangleToolButton");
    default:
      return QStringLiteral("toolButton%1").arg(tool);
  }
}

}  // namespace pirukado
