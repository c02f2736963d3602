// The test playback window as a user drives it: opening resets it, Start plays the steps
// in order with their waits, forward or reversed, Stop lets the step on screen finish, a
// scroll-bar move takes effect, Close stops and closes.
#include <gtest/gtest.h>

#include <QAction>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <memory>
#include <vector>

#include "core/render/frame_pictures.h"
#include "qt/picture_io.h"
#include "support/ui_test_support.h"
#include "ui/dialogs/playback_window.h"

namespace pirukado {
namespace {

struct Step {
  int step;
  int frame;
  qint64 waitMs;
  friend bool operator==(const Step&, const Step&) = default;
};

void PrintTo(const Step& s, std::ostream* os) {
  *os << "{step " << s.step << ", frame " << s.frame << ", wait " << s.waitMs << "}";
}

// A dot of the drawing colour centred on (x, y).
void PutDot(Document& doc, int track, int frame, int x, int y) {
  Cell cell;
  cell.point = Point{x, y};
  cell.penColor = kBlack;
  cell.brushColor = kBlack;
  cell.penSize = 2;
  cell.used = 1;
  cell.mode = ModeCode(DrawMode::Dot);
  SetCell(doc.score[track], frame, cell);
}

struct PlaybackWindowTest : ::testing::Test {
  PlaybackWindowTest() {
    doc.background = Image(64, 20, kWhite);
    // Frames 0..3 each draw one dot, in different tracks, at x = 4, 12, 20, 28; frame 7
    // draws one at x = 60. Frames 4..6 are empty but still steps.
    for (int k = 0; k < 4; ++k) {
      PutDot(doc, k % kTrackCount, k, DotX(k), 10);
    }
    PutDot(doc, 4, 7, 60, 10);
    // Long waits, so that only the test ends a step unless it lets the timer run.
    for (int k = 0; k < kFrameCount; ++k) {
      doc.frameWaits[k] = 1000 + k;
    }
  }

  static int DotX(int frame) { return frame == 7 ? 60 : 4 + 8 * frame; }

  void Open() {
    window = std::make_unique<PlaybackWindow>(doc);
    QObject::connect(window.get(), &PlaybackWindow::stepShown,
                     [this](int step, int frame, qint64 ms) {
                       steps.push_back({step, frame, ms});
                     });
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  }

  // Which of the frames' dots the window shows.
  std::vector<int> DotsShown() const {
    std::vector<int> shown;
    const QImage& picture = window->ShownPicture();
    for (int frame : {0, 1, 2, 3, 7}) {
      if (picture.pixelColor(DotX(frame), 10) != QColor(Qt::white)) {
        shown.push_back(frame);
      }
    }
    return shown;
  }

  template <typename T>
  T* Control(const char* name) const {
    return Child<T>(window.get(), name);
  }
  QPushButton* StartButton() const { return Control<QPushButton>("startButton"); }
  QPushButton* StopButton() const { return Control<QPushButton>("stopButton"); }
  QPushButton* CloseButton() const { return Control<QPushButton>("closeButton"); }
  QScrollBar* PositionBar() const { return Control<QScrollBar>("positionBar"); }
  QTimer* StepTimer() const { return Control<QTimer>("stepTimer"); }

  void Click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
  QString Position() const { return Control<QLabel>("positionLabel")->text(); }

  Document doc;
  std::unique_ptr<PlaybackWindow> window;
  std::vector<Step> steps;
};

TEST_F(PlaybackWindowTest, OpensAtStepZeroOverTheBareBackground) {
  Open();
  EXPECT_EQ(window->objectName(), "playbackWindow");
  EXPECT_EQ(window->windowTitle(), QString::fromUtf8("テスト表示"));
  EXPECT_EQ(StartButton()->text(), QString::fromUtf8("開始"));
  EXPECT_EQ(StopButton()->text(), QString::fromUtf8("停止"));
  EXPECT_EQ(CloseButton()->text(), QString::fromUtf8("閉じる"));
  EXPECT_EQ(window->LastUsedFrame(), 7);
  EXPECT_EQ(PositionBar()->minimum(), 0);
  EXPECT_EQ(PositionBar()->maximum(), 7);
  EXPECT_EQ(PositionBar()->value(), 0);
  // Counted from 1, as the score grid counts frames.
  EXPECT_EQ(Position(), "1");
  EXPECT_EQ(window->ShownFrame(), -1);
  EXPECT_EQ(DotsShown(), std::vector<int>{});
  EXPECT_EQ(Control<QLabel>("pictureLabel")->size(), QSize(64, 20));
  EXPECT_FALSE(window->Playing());
}

TEST_F(PlaybackWindowTest, ClientSizeFollowsThePictureWithAFloor) {
  struct Case {
    int width, height;
    QSize client;
  };
  for (const Case& c : {Case{100, 80, {300, 240}}, Case{640, 480, {660, 540}},
                        Case{281, 180, {301, 240}}, Case{200, 181, {300, 241}}}) {
    doc.background = Image(c.width, c.height);
    Open();
    EXPECT_EQ(window->size(), c.client) << c.width << " x " << c.height;
    // The scroll bar spans the panel.
    EXPECT_EQ(PositionBar()->width(), Control<QWidget>("controlPanel")->width());
    EXPECT_EQ(Control<QWidget>("controlPanel")->height(), 49);
  }
}

// A picture larger than the screen is shown scaled down to fit it, with every button in
// reach; a chosen zoom shows it at that scale, the rest reached by scrolling.
TEST_F(PlaybackWindowTest, ALargePictureFitsTheScreenAndTheZoomCanBeChosen) {
  doc.background = Image(3000, 2000, kWhite);
  Open();
  const QSize screen = window->screen()->availableGeometry().size();
  EXPECT_LE(window->width(), screen.width());
  EXPECT_LE(window->height(), screen.height());
  const QSize fitted = Control<QLabel>("pictureLabel")->size();
  EXPECT_LT(fitted.width(), 3000);
  EXPECT_EQ(fitted.width() * 2000 / 3000, fitted.height());
  EXPECT_LE(fitted.width() + 20, window->width());
  EXPECT_TRUE(CloseButton()->isVisible());
  EXPECT_TRUE(Control<QToolButton>("zoomButton")->isVisible());
  Control<QAction>("zoomItem100")->trigger();
  EXPECT_EQ(Control<QLabel>("pictureLabel")->size(), QSize(3000, 2000));
  EXPECT_EQ(window->ShownPicture().size(), QSize(3000, 2000));
  Control<QAction>("zoomItem25")->trigger();
  EXPECT_EQ(Control<QLabel>("pictureLabel")->size(), QSize(750, 500));
  Control<QAction>("zoomItem0")->trigger();
  EXPECT_EQ(Control<QLabel>("pictureLabel")->size(), fitted);
}

// Only what changed is drawn, scaled and painted at each step; what shows is still the
// whole picture at the scale chosen, forward and reversed, smaller and larger.
TEST_F(PlaybackWindowTest, WhatIsPaintedIsTheWholePictureAtItsScaleAtEveryStep) {
  for (const bool reverse : {false, true}) {
    for (const char* zoom : {"zoomItem50", "zoomItem200"}) {
      SCOPED_TRACE(std::string(zoom) + (reverse ? " reversed" : ""));
      doc.view.reversePlay = reverse;
      Open();
      Control<QAction>(zoom)->trigger();
      Click(StartButton());
      for (int i = 0; i < 10; ++i) {
        const Image picture = ImageFromQImage(window->ShownPicture());
        const double scale = zoom == std::string("zoomItem50") ? 0.5 : 2.0;
        QImage expected(ShownSide(64, scale), ShownSide(20, scale), QImage::Format_RGB32);
        ScaleForShow(picture, scale, {0, 0, expected.width() - 1, expected.height() - 1},
                     reinterpret_cast<std::uint32_t*>(expected.bits()),
                     expected.bytesPerLine() / 4);
        QLabel* label = Control<QLabel>("pictureLabel");
        ASSERT_EQ(label->grab().toImage().convertToFormat(QImage::Format_RGB32), expected)
            << "step " << window->PlayPosition();
        window->FinishStep();
      }
      window->close();
    }
  }
}

TEST_F(PlaybackWindowTest, PlaysEveryStepInOrderWithItsWaitThenStartsAgain) {
  Open();
  Click(StartButton());
  for (int i = 0; i < 9; ++i) {
    window->FinishStep();
  }
  const std::vector<Step> expected = {{0, 0, 10000}, {1, 1, 10010}, {2, 2, 10020}, {3, 3, 10030},
                                      {4, 4, 10040}, {5, 5, 10050}, {6, 6, 10060}, {7, 7, 10070},
                                      {0, 0, 10000}, {1, 1, 10010}};
  EXPECT_EQ(steps, expected);
  EXPECT_EQ(Position(), "2");
  EXPECT_EQ(PositionBar()->value(), 1);
  EXPECT_EQ(DotsShown(), (std::vector<int>{0, 1}));
  EXPECT_TRUE(StepTimer()->isActive());
  EXPECT_EQ(StepTimer()->interval(), 10010);
}

TEST_F(PlaybackWindowTest, ReversedPlaybackUndrawsWithTheWaitsOfTheSteps) {
  doc.view.reversePlay = true;
  Open();
  Click(StartButton());
  EXPECT_EQ(DotsShown(), (std::vector<int>{0, 1, 2, 3, 7}));
  for (int i = 0; i < 8; ++i) {
    window->FinishStep();
  }
  const std::vector<Step> expected = {{0, 7, 10000}, {1, 6, 10010}, {2, 5, 10020},
                                      {3, 4, 10030}, {4, 3, 10040}, {5, 2, 10050},
                                      {6, 1, 10060}, {7, 0, 10070}, {0, 7, 10000}};
  EXPECT_EQ(steps, expected);
  for (int i = 0; i < 6; ++i) {
    window->FinishStep();
  }
  // Step 6 shows frame 1.
  EXPECT_EQ(DotsShown(), (std::vector<int>{0, 1}));
}

TEST_F(PlaybackWindowTest, ASeekDuringAWaitGoesOnAfterTheChosenStep) {
  Open();
  Click(StartButton());
  window->FinishStep();
  window->FinishStep();
  PositionBar()->setValue(5);
  // Playing: the number follows, the picture waits for the playback.
  EXPECT_EQ(Position(), "6");
  EXPECT_EQ(window->ShownFrame(), 2);
  window->FinishStep();
  ASSERT_EQ(steps.size(), 4u);
  EXPECT_EQ(steps.back(), (Step{6, 6, 10060}));
}

TEST_F(PlaybackWindowTest, SeekingWhileIdleDrawsForwardEvenWhenReversed) {
  doc.view.reversePlay = true;
  Open();
  PositionBar()->setValue(2);
  EXPECT_EQ(Position(), "3");
  EXPECT_EQ(window->ShownFrame(), 2);
  EXPECT_EQ(DotsShown(), (std::vector<int>{0, 1, 2}));
  EXPECT_TRUE(steps.empty());
}

TEST_F(PlaybackWindowTest, StartWhilePlayingDoesNothing) {
  Open();
  Click(StartButton());
  Click(StartButton());
  EXPECT_EQ(steps.size(), 1u);
  EXPECT_TRUE(window->Playing());
}

TEST_F(PlaybackWindowTest, StopLetsTheStepOnScreenFinishItsWait) {
  Open();
  Click(StartButton());
  window->FinishStep();  // step 1 on screen
  Click(StopButton());
  EXPECT_FALSE(window->Playing());
  EXPECT_TRUE(window->StepRunning());
  EXPECT_EQ(window->ShownFrame(), 1);
  window->FinishStep();
  EXPECT_FALSE(window->StepRunning());
  EXPECT_FALSE(StepTimer()->isActive());
  EXPECT_EQ(steps.size(), 2u);
  // The loop ends on the next step, which the scroll bar's handler draws.
  EXPECT_EQ(Position(), "3");
  EXPECT_EQ(window->ShownFrame(), 2);
  // Start again goes on from there.
  Click(StartButton());
  EXPECT_EQ(steps.back(), (Step{2, 2, 10020}));
}

TEST_F(PlaybackWindowTest, StartAfterStopWithinTheWaitGoesOnWithoutASecondLoop) {
  Open();
  Click(StartButton());
  Click(StopButton());
  Click(StartButton());
  EXPECT_EQ(steps.size(), 1u);
  window->FinishStep();
  EXPECT_EQ(steps.size(), 2u);
  EXPECT_TRUE(window->Playing());
}

TEST_F(PlaybackWindowTest, CloseStopsAndClosesAndTheNextOpeningStartsAfresh) {
  Open();
  Click(StartButton());
  window->FinishStep();
  Click(CloseButton());
  EXPECT_FALSE(window->isVisible());
  EXPECT_FALSE(window->Playing());
  EXPECT_FALSE(StepTimer()->isActive());

  // The score changed meanwhile.
  PutDot(doc, 0, 9, 30, 4);
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  EXPECT_EQ(window->LastUsedFrame(), 9);
  EXPECT_EQ(PositionBar()->maximum(), 9);
  EXPECT_EQ(Position(), "1");
  EXPECT_EQ(window->ShownFrame(), -1);
}

TEST_F(PlaybackWindowTest, ClosingTheWindowStopsThePlayback) {
  Open();
  Click(StartButton());
  window->close();
  EXPECT_FALSE(window->isVisible());
  EXPECT_FALSE(window->Playing());
  EXPECT_FALSE(StepTimer()->isActive());

  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  Click(StartButton());
  QTest::keyClick(window.get(), Qt::Key_Escape);
  EXPECT_FALSE(window->isVisible());
  EXPECT_FALSE(window->Playing());
  EXPECT_FALSE(StepTimer()->isActive());
}

TEST_F(PlaybackWindowTest, AnEmptyScoreShowsTheBackgroundAgainAndAgain) {
  doc.score = Score{};
  doc.frameWaits[0] = 0;
  Open();
  window->SetZeroWaitPace(1);
  EXPECT_EQ(PositionBar()->maximum(), 0);
  Click(StartButton());
  QTRY_VERIFY(steps.size() >= 3);
  Click(StopButton());
  for (const Step& s : steps) {
    EXPECT_EQ(s, (Step{0, 0, 10}));
  }
  EXPECT_EQ(DotsShown(), std::vector<int>{});
  QTRY_VERIFY(!window->StepRunning());
}

// The timer, not the test, ends each step here; every step stays on screen at least its
// wait.
TEST_F(PlaybackWindowTest, EachStepStaysOnScreenAtLeastItsWait) {
  doc.frameWaits[0] = 3;
  doc.frameWaits[1] = 0;
  doc.frameWaits[2] = 5;
  doc.score = Score{};
  PutDot(doc, 0, 2, 4, 10);
  Open();
  std::vector<qint64> shownAt;
  QElapsedTimer clock;
  clock.start();
  QObject::connect(window.get(), &PlaybackWindow::stepShown,
                   [&](int, int, qint64) { shownAt.push_back(clock.elapsed()); });
  Click(StartButton());
  QTRY_VERIFY_WITH_TIMEOUT(shownAt.size() >= 5, 5000);
  Click(StopButton());
  ASSERT_GE(steps.size(), 5u);
  for (std::size_t i = 0; i + 1 < shownAt.size(); ++i) {
    EXPECT_GE(shownAt[i + 1] - shownAt[i], steps[i].waitMs) << "step " << i;
  }
  EXPECT_EQ(steps[0], (Step{0, 0, 30}));
  // Without a wait, the pace: 10 hundredths, as browsers play a GIF delay of 0.
  EXPECT_EQ(steps[1], (Step{1, 1, 100}));
  EXPECT_EQ(steps[2], (Step{2, 2, 50}));
  EXPECT_EQ(steps[3], (Step{0, 0, 30}));
  QTRY_VERIFY(!window->StepRunning());
}

}  // namespace
}  // namespace pirukado
