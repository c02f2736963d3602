#include "ui/widgets/spin_edit.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include "support/ui_test_support.h"

namespace pirukado {
namespace {

struct SpinFixture : ::testing::Test {
  SpinFixture() {
    host.resize(200, 80);
    other = new QLineEdit(&host);
    other->move(0, 40);
    box = new SpinEdit("waitBox", 0, 1000, 0, 4, &host);
    host.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&host));
    QApplication::setActiveWindow(&host);
  }
  void Type(const QString& text) {
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
  }

  QWidget host;
  QLineEdit* other;
  SpinEdit* box;
};

TEST_F(SpinFixture, TextThatIsNotANumberReadsAsTheMinimum) {
  box->SetRange(5, 1000);
  Type("");
  EXPECT_EQ(box->Value(), 5);
  Type("-");
  EXPECT_EQ(box->Value(), 5);
}

TEST_F(SpinFixture, ValueBeyondTheRangeStaysAsTypedUntilTheFocusLeaves) {
  int changes = 0;
  QObject::connect(box, &SpinEdit::changed, [&] { ++changes; });
  Type("5000");
  EXPECT_EQ(box->Value(), 5000);
  EXPECT_GT(changes, 0);
  other->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(box->Value(), 1000);
  EXPECT_EQ(box->text(), "1000");
}

TEST_F(SpinFixture, OnlySignsAndAtMostMaxDigitsCanBeTyped) {
  Type("12a345");
  EXPECT_EQ(box->text(), "1234");
}

TEST_F(SpinFixture, ArrowsStepWithinTheRange) {
  box->SetValue(999);
  box->setFocus();
  QTest::keyClick(box, Qt::Key_Up);
  EXPECT_EQ(box->Value(), 1000);
  QTest::keyClick(box, Qt::Key_Up);
  EXPECT_EQ(box->Value(), 1000);
  box->SetValue(0);
  QTest::keyClick(box, Qt::Key_Down);
  EXPECT_EQ(box->Value(), 0);
  QTest::keyClick(box, Qt::Key_Up);
  EXPECT_EQ(box->Value(), 1);
}

TEST_F(SpinFixture, ValueSetByTheProgramIsBroughtIntoRange) {
  box->SetValue(-3);
  EXPECT_EQ(box->text(), "0");
  box->SetValue(123456);
  EXPECT_EQ(box->text(), "1000");
}

}  // namespace
}  // namespace pirukado

int main(int argc, char** argv) {
  return pirukado::RunQtTests(argc, argv);
}
