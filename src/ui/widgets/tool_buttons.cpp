/*
 * Answers what the window asks about a drawing tool, given the tool's numeric code, from one
 * static table with a row per tool. A single lookup finds the row or gives null, and each public
 * function then falls back to a default of its own, so a code without a row is valid input. Texts
 * stay untranslated literals in the table and are translated at each call; icons are painted anew
 * at each call by the row's own drawing function.
 */
#include "ui/widgets/tool_buttons.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <vector>

#include "core/score/score.h"

namespace pirukado {

namespace {

// The pens and brushes every tool's picture is drawn with.
struct IconInks {
  QColor ink{30, 30, 30};
  QColor fill{70, 130, 200};
  // Centred in the 24 pixel picture ToolIcon() makes: x runs from 4 to 20 and y from 6 to 18,
  // leaving equal margins on opposite sides.
  QRect box{4, 6, 16, 12};
};

// The strings are plain pointers that the row does not own, so they must outlive the table; string
// literals do.
struct ToolLook {
  DrawMode mode;
  const char* buttonName;
  // Read as Latin-1 by ToolKey(), so a key outside that set would come out wrong.
  const char* key;  // the key that chooses the tool
  ToolCursor cursor;
  // The name of the step a stroke of the tool records, in the main window's translation context;
  // none for a tool that records nothing.
  const char* stepName;
  // What the tool does with the mouse, for the status line (same context).
  const char* expects;
  bool fillsWithBackground;
  // A plain function pointer, so a row's lambda can't capture anything: all it draws with must
  // come through the painter and the inks.
  void (*drawIcon)(QPainter& p, const IconInks& inks);
};

// Each drawing tool as the window shows it, in one row: its button's object name, its key,
// its cursor over the picture, the name of the step its stroke records, what it expects of
// the mouse, whether its shapes take the background swatch's colour inside, and the picture
// on its button. What the core knows of the tool (its hint, how it takes the mouse) is its
// row in the mode table (core/score/score.cpp).
const std::vector<ToolLook>& ToolLooks() {
  // Built on the first call and kept until the program ends, so the row pointers FindLook() hands
  // out stay valid. QT_TRANSLATE_NOOP only marks a text for the translation tools and leaves the
  // literal as it is.
  static const std::vector<ToolLook> looks = {
      {DrawMode::Pen, "penToolButton", "1", ToolCursor::Arrow,
       QT_TRANSLATE_NOOP("pirukado::MainWindow", "連続線の描画"),
       QT_TRANSLATE_NOOP("pirukado::MainWindow", "ドラッグで線を描きます"), false,
       [](QPainter& p, const IconInks&) {
         QPainterPath path;
         path.moveTo(3, 18);
         path.lineTo(8, 8);
         path.lineTo(13, 15);
         path.lineTo(20, 5);
         // Relies on the empty brush set by ToolIcon(); with a brush, drawPath() would also fill
         // the area under the zigzag.
         p.drawPath(path);
       }},
      {DrawMode::Picker, "pickerToolButton", "2", ToolCursor::Picker, nullptr,
       QT_TRANSLATE_NOOP("pirukado::MainWindow",
                         "クリックで描画色、右クリックで背景色を吸い取ります"),
       false,
       [](QPainter& p, const IconInks& k) {
         p.drawLine(QPoint(4, 20), QPoint(14, 10));
         p.setBrush(k.ink);
         p.drawEllipse(QPoint(17, 7), 4, 4);
         p.drawLine(QPoint(12, 8), QPoint(16, 12));
       }},
      {DrawMode::Fill, "fillToolButton", "3", ToolCursor::Fill,
       QT_TRANSLATE_NOOP("pirukado::MainWindow", "塗りつぶし"),
       QT_TRANSLATE_NOOP("pirukado::MainWindow",
                         "クリックで描画色、右クリックで背景色で塗りつぶします"),
       false,
       [](QPainter& p, const IconInks& k) {
         QPolygon pail;
         pail << QPoint(5, 11) << QPoint(12, 4) << QPoint(19, 11) << QPoint(12, 18);
         p.setBrush(k.fill);
         p.drawPolygon(pail);
         // The pen need not be put back: each icon gets a painter of its own.
         p.setPen(QPen(k.fill, 2, Qt::SolidLine, Qt::RoundCap));
         p.drawLine(QPoint(5, 12), QPoint(4, 20));
       }},
      {DrawMode::Rect, "rectangleToolButton", "4", ToolCursor::Cross,
       QT_TRANSLATE_NOOP("pirukado::MainWindow", "四角形の描画"),
       QT_TRANSLATE_NOOP("pirukado::MainWindow", "ドラッグで形を描きます"), false,
       [](QPainter& p, const IconInks& k) { p.drawRect(k.box); }},
      {DrawMode::Ellipse, "ellipseToolButton", "5", ToolCursor::Cross,
       QT_TRANSLATE_NOOP("pirukado::MainWindow", "円の描画"),
       QT_TRANSLATE_NOOP("pirukado::MainWindow", "ドラッグで形を描きます"), false,
       [](QPainter& p, const IconInks& k) { p.drawEllipse(k.box); }},
      {DrawMode::FillRect, "filledRectangleToolButton", "6", ToolCursor::Cross,
       QT_TRANSLATE_NOOP("pirukado::MainWindow", "塗りつぶした四角形の描画"),
       QT_TRANSLATE_NOOP("pirukado::MainWindow", "ドラッグで形を描きます"), true,
       [](QPainter& p, const IconInks& k) {
         p.setBrush(k.fill);
         p.drawRect(k.box);
       }},
      {DrawMode::FillEllipse, "filledEllipseToolButton", "7", ToolCursor::Cross,
       QT_TRANSLATE_NOOP("pirukado::MainWindow", "塗りつぶした円の描画"),
       QT_TRANSLATE_NOOP("pirukado::MainWindow", "ドラッグで形を描きます"), true,
       [](QPainter& p, const IconInks& k) {
         p.setBrush(k.fill);
         p.drawEllipse(k.box);
       }},
      {DrawMode::PointEdit, "pointEditToolButton", "8", ToolCursor::PointEdit,
       QT_TRANSLATE_NOOP("pirukado::MainWindow", "ポイントの移動"),
       QT_TRANSLATE_NOOP("pirukado::MainWindow",
                         "ドラッグでストロークを動かし、右クリックでポイントを探します"),
       false,
       [](QPainter& p, const IconInks& k) {
         p.setBrush(k.ink);
         p.drawPolygon(QPolygon({QPoint(4, 4), QPoint(4, 15), QPoint(8, 11), QPoint(12, 18),
                                 QPoint(14, 17), QPoint(10, 10), QPoint(15, 10)}));
         // Drops the brush used for the arrow so that the small square stays hollow.
         p.setBrush(Qt::NoBrush);
         p.drawRect(QRect(15, 14, 5, 5));
       }},
      {DrawMode::Bezier, "bezierToolButton", "9", ToolCursor::Arrow,
       QT_TRANSLATE_NOOP("pirukado::MainWindow", "ベジェ曲線の描画"),
       QT_TRANSLATE_NOOP("pirukado::MainWindow", "ドラッグでベジェ曲線の点を描きます"), false,
       [](QPainter& p, const IconInks& k) {
         QPainterPath path;
         path.moveTo(3, 18);
         // The control points, at y 0 and 26, only pull the curve and may lie at or past the
         // picture's edge; the curve itself stays between y 6 and 18.
         path.cubicTo(6, 0, 16, 26, 21, 6);
         p.drawPath(path);
         p.setPen(QPen(k.ink, 1, Qt::DotLine));
         // The dotted handles point roughly towards the control points but stop at y 4 and 20,
         // inside the picture.
         p.drawLine(QPoint(3, 18), QPoint(6, 4));
         p.drawLine(QPoint(21, 6), QPoint(17, 20));
       }},
      {DrawMode::Dot, "dotToolButton", "0", ToolCursor::Arrow,
       QT_TRANSLATE_NOOP("pirukado::MainWindow", "点の描画"),
       QT_TRANSLATE_NOOP("pirukado::MainWindow", "ドラッグで点を描きます"), false,
       [](QPainter& p, const IconInks& k) {
         p.setBrush(k.ink);
         p.drawEllipse(QPoint(12, 12), 4, 4);
       }},
      {DrawMode::RoundRect, "roundRectangleToolButton", "-", ToolCursor::Cross,
       QT_TRANSLATE_NOOP("pirukado::MainWindow", "角の丸い四角形の描画"),
       QT_TRANSLATE_NOOP("pirukado::MainWindow", "ドラッグで形を描きます"), false,
       [](QPainter& p, const IconInks& k) { p.drawRoundedRect(k.box, 4, 4); }},
      {DrawMode::FillRoundRect, "filledRoundRectangleToolButton", "^", ToolCursor::Cross,
       QT_TRANSLATE_NOOP("pirukado::MainWindow", "塗りつぶした角の丸い四角形の描画"),
       QT_TRANSLATE_NOOP("pirukado::MainWindow", "ドラッグで形を描きます"), true,
       [](QPainter& p, const IconInks& k) {
         p.setBrush(k.fill);
         p.drawRoundedRect(k.box, 4, 4);
       }},
  };
  return looks;
}

// Scans the rows in order and returns the first whose mode has this code, or null, which callers
// must check for.
const ToolLook* FindLook(std::uint8_t tool) {
  for (const ToolLook& look : ToolLooks()) {
    if (ModeCode(look.mode) == tool) return &look;
  }
  return nullptr;
}

}  // namespace

// A code without a row gives a fully transparent icon, not a null one.
QIcon ToolIcon(std::uint8_t tool) {
  constexpr int kSize = 24;
  QPixmap pixmap(kSize, kSize);
  // A new pixmap's contents are undefined until filled, and the drawing functions paint only their
  // own strokes.
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  const IconInks inks;
  // The state each drawing function starts from: a round 2 pixel pen and no fill. Those that want
  // a filled shape set a brush themselves.
  p.setPen(QPen(inks.ink, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  if (const ToolLook* look = FindLook(tool)) look->drawIcon(p, inks);
  // Painting has to finish before the pixmap is handed to the icon, since the painter itself lives
  // until the function returns.
  p.end();
  return QIcon(pixmap);
}

// A code without a row still gets a name of its own, made from the number: 200 would give
// toolButton200.
QString ToolButtonName(std::uint8_t tool) {
  const ToolLook* look = FindLook(tool);
  return look ? QString::fromLatin1(look->buttonName) : QStringLiteral("toolButton%1").arg(tool);
}

ToolCursor CursorKindOf(std::uint8_t tool) {
  const ToolLook* look = FindLook(tool);
  return look ? look->cursor : ToolCursor::Arrow;
}

// The general name serves both a code without a row and a row whose step name is null, as the
// picker's is. The context given here must match the one the table's texts are marked with, or the
// translation isn't found and the source text comes back.
QString ToolStepName(std::uint8_t tool) {
  const ToolLook* look = FindLook(tool);
  return QCoreApplication::translate(
      "pirukado::MainWindow",
      look && look->stepName ? look->stepName : QT_TRANSLATE_NOOP("pirukado::MainWindow", "描画"));
}

// Only the row is checked for null, so each row must have this text, unlike the step name.
QString ToolExpectsText(std::uint8_t tool) {
  const ToolLook* look = FindLook(tool);
  return look ? QCoreApplication::translate("pirukado::MainWindow", look->expects) : QString();
}

QString ToolKey(std::uint8_t tool) {
  const ToolLook* look = FindLook(tool);
  return look ? QString::fromLatin1(look->key) : QString();
}

bool FillsWithBackground(std::uint8_t tool) {
  const ToolLook* look = FindLook(tool);
  return look && look->fillsWithBackground;
}

}  // namespace pirukado
