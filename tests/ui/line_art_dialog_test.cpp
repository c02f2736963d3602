// The line art dialog: its preview and summary follow the options, and a scan that cannot
// be traced keeps OK disabled.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <string_view>

#include "core/lineart/svg_reader.h"
#include "ui/dialogs/line_art_dialog.h"

namespace pirukado {
namespace {

LineArt Drawing() {
  const std::string_view svg =
      "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='80'>"
      "<path d='M10 10 L50 10' stroke='black'/><path d='M10 30 L50 30' stroke='red'/></svg>";
  return ReadSvgDrawing({reinterpret_cast<const std::uint8_t*>(svg.data()), svg.size()}, "a.svg");
}

QPushButton* Ok(QDialog& dialog) {
  return dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
}

TEST(LineArtDialog, PreviewAndSummaryFollowThePens) {
  LineArtDialog dialog(nullptr, "a.svg", Drawing(), std::nullopt, Image(100, 80, kWhite));
  // Worked out on a thread: OK waits for it.
  QTRY_VERIFY(!dialog.Working());
  EXPECT_TRUE(Ok(dialog)->isEnabled());
  EXPECT_EQ(dialog.Result().summary.framesUsed, 5);  // one pen: two lines and a gap
  EXPECT_FALSE(dialog.findChild<QLabel*>("lineArtPreview")->pixmap().isNull());
  EXPECT_FALSE(dialog.findChild<QLabel*>("lineArtSummary")->text().isEmpty());
  dialog.findChild<QSpinBox*>("lineArtPensBox")->setValue(2);
  QTRY_COMPARE(dialog.Result().summary.framesUsed, 2);
  // OK waits from a change on, and the last change wins.
  dialog.findChild<QSpinBox*>("lineArtPensBox")->setValue(1);
  EXPECT_FALSE(Ok(dialog)->isEnabled());
  QTest::qWait(260);  // the first change's preview under way
  dialog.findChild<QSpinBox*>("lineArtPensBox")->setValue(2);
  EXPECT_FALSE(Ok(dialog)->isEnabled());
  QTRY_VERIFY(!dialog.Working() && Ok(dialog)->isEnabled());
  EXPECT_EQ(dialog.Result().summary.framesUsed, 2);
}

TEST(LineArtDialog, BlankScanKeepsOkDisabled) {
  LineArtDialog dialog(nullptr, "blank.png", std::nullopt, Image(20, 20, kWhite),
                       Image(20, 20, kWhite));
  QTRY_VERIFY(!dialog.Working());
  EXPECT_FALSE(Ok(dialog)->isEnabled());
  EXPECT_FALSE(dialog.findChild<QLabel*>("lineArtSummary")->text().isEmpty());
}

}  // namespace
}  // namespace pirukado
