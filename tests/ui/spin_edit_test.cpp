#include "ui/widgets/spin_edit.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <vector>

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
    QObject::connect(box, &SpinEdit::edited, [this](int v) { edits.push_back(v); });
    QObject::connect(box, &SpinEdit::heldAtLimit,
                     [this](const QString& typed, int) { limited << typed; });
  }
  void Type(const QString& text) {
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
  }
  void Leave() {
    other->setFocus();
    QApplication::processEvents();
  }

  QWidget host;
  QLineEdit* other;
  SpinEdit* box;
  std::vector<int> edits;
  QStringList limited;
};

// What the box shows and holds after typing, and after the focus has left it.
struct TypingCase {
  int min, max, digits, start;
  const char* typed;
  const char* shownWhileTyping;
  int heldWhileTyping;
  const char* shownAfterLeaving;
  int heldAfterLeaving;
  bool heldAtLimit;
};

TEST_F(SpinFixture, ShowsExactlyTheNumberItHolds) {
  const TypingCase cases[] = {
      // In range: held as typed.
      {0, 1000, 4, 0, "250", "250", 250, "250", 250, false},
      // Beyond the maximum: held at it and shown at once.
      {0, 1000, 4, 0, "5000", "1000", 1000, "1000", 1000, true},
      {10, 1000, 4, 200, "9999", "1000", 1000, "1000", 1000, true},
      {-99999, 99999, 6, 0, "999999", "99999", 99999, "99999", 99999, true},
      // A negative number below the minimum cannot come back: held at once.
      {0, 1000, 4, 0, "-3", "0", 0, "0", 0, true},
      // A number below a positive minimum may still grow; leaving holds the minimum.
      {10, 1000, 4, 200, "5", "5", 200, "10", 10, true},
      {1, 99, 2, 4, "0", "0", 4, "1", 1, true},
      // No number: the box shows again what it held.
      {0, 1000, 4, 7, "", "", 7, "7", 7, false},
      {-99999, 99999, 6, 7, "-", "-", 7, "7", 7, false},
      // Leading zeros are dropped when the box is left.
      {0, 1000, 4, 0, "007", "007", 7, "7", 7, false},
      // Letters and a second sign cannot be typed; neither can more than the digits.
      {0, 1000, 4, 0, "12a345", "1000", 1000, "1000", 1000, true},
      {-99999, 99999, 6, 0, "-1-2", "-12", -12, "-12", -12, false},
  };
  for (const TypingCase& c : cases) {
    SCOPED_TRACE(c.typed);
    auto* fresh = new SpinEdit("fresh", c.min, c.max, c.start, c.digits, &host);
    fresh->show();
    box->deleteLater();
    box = fresh;
    limited.clear();
    QObject::connect(box, &SpinEdit::heldAtLimit,
                     [this](const QString& typed, int) { limited << typed; });
    Type(QString::fromLatin1(c.typed));
    EXPECT_EQ(box->text(), QString::fromLatin1(c.shownWhileTyping));
    EXPECT_EQ(box->Value(), c.heldWhileTyping);
    Leave();
    EXPECT_EQ(box->text(), QString::fromLatin1(c.shownAfterLeaving));
    EXPECT_EQ(box->Value(), c.heldAfterLeaving);
    EXPECT_EQ(!limited.isEmpty(), c.heldAtLimit) << limited.join(',').toStdString();
  }
}

TEST_F(SpinFixture, ReportsTheUsersEditsButNotTheProgramsValues) {
  Type("35");
  box->SetValue(40);
  QTest::keyClick(box, Qt::Key_Up);
  Type("5000");
  EXPECT_EQ(edits, (std::vector<int>{3, 35, 41, 5, 50, 500, 1000}));
  EXPECT_EQ(limited, QStringList{"5000"});
}

TEST_F(SpinFixture, CommitEndsAHalfTypedNumber) {
  box->SetRange(10, 1000);
  box->SetValue(200);
  Type("5");
  EXPECT_EQ(box->Commit(), 10);
  EXPECT_EQ(box->text(), "10");
  EXPECT_EQ(limited, QStringList{"5"});
}

// Enter and Escape end the typing: the box shows what it holds and says so, so that its
// window can give the keys back to the picture.
TEST_F(SpinFixture, EnterAndEscapeEndTheTyping) {
  int finished = 0;
  QObject::connect(box, &SpinEdit::typingFinished, [&] { ++finished; });
  box->SetRange(10, 1000);
  for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
    box->SetValue(200);
    Type("5");
    QTest::keyClick(box, key);
    EXPECT_EQ(box->text(), "10") << key;
    EXPECT_EQ(box->Value(), 10) << key;
  }
  EXPECT_EQ(finished, 3);
  // Other keys type on.
  Type("4");
  QTest::keyClick(box, Qt::Key_2);
  EXPECT_EQ(finished, 3);
  EXPECT_EQ(box->text(), "42");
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
  box->SetRange(0, 500);
  EXPECT_EQ(box->text(), "500");
  EXPECT_EQ(box->Value(), 500);
}

TEST_F(SpinFixture, ABlankBoxStaysBlankUntilANumberIsTyped) {
  box->SetValue(30);
  box->SetBlank();
  EXPECT_TRUE(box->IsBlank());
  EXPECT_EQ(box->text(), "");
  box->setFocus();
  Leave();
  EXPECT_EQ(box->text(), "");
  EXPECT_TRUE(edits.empty());
  Type("8");
  Leave();
  EXPECT_FALSE(box->IsBlank());
  EXPECT_EQ(box->text(), "8");
  EXPECT_EQ(box->Value(), 8);
}

}  // namespace
}  // namespace pirukado
