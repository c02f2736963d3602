// Playing in the window and timing by ear, driven with the keys a user presses: Space plays
// from the current frame and stops, tap timing and tap tempo take keys pressed at measured
// moments, and moving through the frames can play each frame's stretch of the song. The
// tests run without a sound server, so the song's clock is the wall clock.
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <cmath>
#include <vector>

#include "core/io/score_file.h"
#include "core/playback/step_times.h"
#include "core/render/still.h"
#include "support/test_songs.h"
#include "support/ui_test_support.h"
#include "ui/audio/in_place_playback.h"
#include "ui/audio/song_player.h"
#include "ui/widgets/picture_view_widget.h"
#include "ui/widgets/score_grid_widget.h"

namespace pirukado {
namespace {

struct PlayInPlaceTest : ::testing::Test, ActiveWindowFixture {
  const InPlacePlayback& playback() { return *Find<InPlacePlayback>("inPlacePlayback"); }
  std::int64_t SongMs() { return playback().Player().PositionMs(); }

  // A score of `frames` dots, one a frame on track 0 walking to the right, each frame
  // waiting `wait` hundredths, opened as the user opens a file; then a song of clicks.
  void OpenDots(int frames, int wait, double songSeconds = 20.0) {
    Score score{};
    FrameWaits waits{};
    for (int f = 0; f < frames; ++f) {
      Cell dot;
      dot.used = 1;
      dot.mode = ModeCode(DrawMode::Dot);
      dot.penSize = 3;
      dot.point = {2 + (f % 40) * 3, 4 + (f / 40) * 6};
      SetCell(score[0], f, dot);
      waits[std::size_t(f)] = wait;
    }
    WriteFile("dots.pkd", EncodeScoreFile(score, waits, 130, 40));
    window->OpenFiles({Path("dots.pkd")});
    ASSERT_EQ(doc().frameWaits, waits);
    WriteFile("song.wav", test::ClickWav(8000, 1, songSeconds, {0.5, 1.0}));
    questions.openFiles = {Path("song.wav")};
    Item("openSongAction")->trigger();
    ASSERT_TRUE(doc().song.Present());
  }
  void WriteFile(const QString& name, const std::vector<std::uint8_t>& bytes) {
    QFile file(Path(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
  }
};

// Space plays from the current frame: the frame shown is always the one whose span holds
// the song's time, also after many starts and stops, every track of it is on the picture,
// and playing stops by itself after the last frame.
TEST_F(PlayInPlaceTest, SpacePlaysFromTheCurrentFrameFollowingTheSongClock) {
  OpenDots(60, 5);
  questions.songSettingsAnswers = {SongSettingsValues{-300, 100}};
  Item("songSettingsAction")->trigger();
  ASSERT_EQ(doc().song.offsetMs, -300);
  ClickCell(38, 0);
  ASSERT_EQ(grid()->Position().frame, 37);

  for (int cycle = 0; cycle < 10; ++cycle) {
    Key(Qt::Key_Space);
    ASSERT_TRUE(window->PlayingInPlace()) << cycle;
    QTest::qWait(15);
    Key(Qt::Key_Space);
    ASSERT_FALSE(window->PlayingInPlace()) << cycle;
  }
  // Short stops: still at frame 37 or just after it.
  const int from = grid()->Position().frame;
  EXPECT_GE(from, 37);
  EXPECT_LE(from, 39);

  // Each time the window puts a frame up or moves through it, the song time it went by.
  const std::vector<std::int64_t> starts = StepStartTimes(doc().frameWaits, 59);
  int checks = 0;
  QObject::connect(Find<InPlacePlayback>("inPlacePlayback"), &InPlacePlayback::frameReached,
                   window.get(), [&](int frame, double) {
                     // In the animation's time, the frame's span holds it.
                     const std::int64_t ms = SongMs() + 300;
                     EXPECT_LE(starts[std::size_t(frame)] * 10 - 20, ms) << "frame " << frame;
                     EXPECT_LT(ms, starts[std::size_t(frame) + 1] * 10 + 20) << "frame " << frame;
                     EXPECT_GE(frame, from);
                     EXPECT_EQ(grid()->Position().frame, frame);
                     EXPECT_TRUE(grid()->PlayMarkerX().has_value());
                     EXPECT_EQ(
                         Find<PictureViewWidget>("pictureView")->Display().picture,
                         DrawShownPicture(doc(), kTrackCount - 1, playback().ShownFrame(), false));
                     ++checks;
                   });
  Key(Qt::Key_Space);
  QElapsedTimer clock;
  clock.start();
  while (window->PlayingInPlace() && clock.elapsed() < 10000) {
    QTest::qWait(10);
  }
  EXPECT_FALSE(window->PlayingInPlace());
  EXPECT_GT(checks, 5);
  EXPECT_FALSE(grid()->PlayMarkerX().has_value());
  // Played to the end: the last frame is current, shown as the window shows a cell.
  EXPECT_EQ(grid()->Position().frame, 59);
  EXPECT_EQ(Find<PictureViewWidget>("pictureView")->Display().picture,
            DrawShownPicture(doc(), 0, 59, false));
}

// Any change to the document stops the playing first: drawing, undo, a menu command.
TEST_F(PlayInPlaceTest, AChangeStopsThePlaying) {
  OpenDots(40, 50);
  ClickCell(2, 0);
  Key(Qt::Key_Space);
  ASSERT_TRUE(window->PlayingInPlace());
  Key(Qt::Key_Z, Qt::ControlModifier);  // takes back the song
  EXPECT_FALSE(window->PlayingInPlace());
  EXPECT_FALSE(doc().song.Present());

  Key(Qt::Key_Space);
  ASSERT_TRUE(window->PlayingInPlace());
  PictureViewWidget* view = Find<PictureViewWidget>("pictureView");
  QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(40, 30));
  EXPECT_FALSE(window->PlayingInPlace());
}

// Tap timing: a key at each new frame sets the waits from the taps, as one step; Esc drops
// the taps and changes nothing.
TEST_F(PlayInPlaceTest, TapsSetTheWaitsOfTheFramesTappedAsOneStep) {
  OpenDots(10, 10);
  const FrameWaits before = doc().frameWaits;
  ClickCell(3, 0);  // frame 2
  const QString undoBefore = Item("undoAction")->text();

  Key(Qt::Key_T, Qt::ControlModifier);
  ASSERT_TRUE(window->PlayingInPlace());
  // Frame 2 starts 200 ms into the song.
  const std::int64_t start = 200;
  std::vector<std::int64_t> tapped;
  for (const auto& [gap, key] : std::vector<std::pair<int, Qt::Key>>{
           {150, Qt::Key_T}, {260, Qt::Key_Return}, {200, Qt::Key_T}}) {
    QTest::qWait(gap);
    tapped.push_back(SongMs());
    Key(key);
    // The next frame goes on screen at the tap.
    EXPECT_EQ(grid()->Position().frame, 2 + int(tapped.size()));
  }
  Key(Qt::Key_Space);
  EXPECT_FALSE(window->PlayingInPlace());
  // Each wait is its frame's time between taps, in hundredths, within a hundredth and the
  // moment between reading the clock and pressing.
  std::int64_t last = start;
  for (std::size_t k = 0; k < tapped.size(); ++k) {
    EXPECT_NEAR(doc().frameWaits[2 + k] * 10, tapped[k] - last, 15) << k;
    last = tapped[k];
  }
  EXPECT_EQ(doc().frameWaits[1], 10);
  EXPECT_EQ(doc().frameWaits[5], 10);
  EXPECT_NE(Item("undoAction")->text(), undoBefore);
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(doc().frameWaits, before);

  // Cancelled: nothing changes and no step is made.
  Key(Qt::Key_T, Qt::ControlModifier);
  QTest::qWait(100);
  Key(Qt::Key_T);
  Key(Qt::Key_Escape);
  EXPECT_FALSE(window->PlayingInPlace());
  EXPECT_EQ(doc().frameWaits, before);
  EXPECT_EQ(Item("undoAction")->text(), undoBefore);

  // Tapping past the last frame ends the tapping and keeps the taps.
  ClickCell(9, 0);  // frame 8 of 0..9
  Key(Qt::Key_T, Qt::ControlModifier);
  last = 800;  // frame 8's start
  std::vector<std::int64_t> gaps;
  for (int k = 0; k < 2; ++k) {
    QTest::qWait(120);
    gaps.push_back(SongMs() - last);
    last += gaps.back();
    Key(Qt::Key_T);
  }
  EXPECT_FALSE(window->PlayingInPlace());
  EXPECT_NEAR(doc().frameWaits[8] * 10, gaps[0], 15);
  EXPECT_NEAR(doc().frameWaits[9] * 10, gaps[1], 15);
}

// Tap tempo: taps at 120 beats a minute, each up to 5 ms early or late, give the tempo and
// where the first beat falls; the beat question then offers it.
TEST_F(PlayInPlaceTest, TapTempoFindsTheBeatOfTheTaps) {
  OpenDots(100, 10);
  ClickCell(1, 0);
  Key(Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
  ASSERT_TRUE(window->PlayingInPlace());
  const int jitter[] = {3, -5, 0, 5, -2, 4, -4, 1};
  QElapsedTimer clock;
  clock.start();
  const std::int64_t startSong = SongMs();
  std::vector<std::int64_t> tapped;
  for (int k = 0; k < 8; ++k) {
    const std::int64_t due = 300 + k * 500 + jitter[k];
    while (clock.elapsed() < due) QTest::qWait(1);
    tapped.push_back(SongMs());
    Key(Qt::Key_Return);
  }
  Key(Qt::Key_Space);
  EXPECT_FALSE(window->PlayingInPlace());
  EXPECT_NEAR(doc().song.beatsPerMinute, 120.0, 1.5);
  // The first beat lies within one beat of the song's start, on the taps' grid.
  EXPECT_GE(doc().song.beatOffsetMs, 0);
  EXPECT_LT(doc().song.beatOffsetMs, 500);
  EXPECT_NEAR(std::remainder(double(tapped[0] - doc().song.beatOffsetMs), 500.0), 0.0, 15.0);
  EXPECT_GE(tapped[0], startSong);
  Item("onTheBeatAction")->trigger();  // the question is cancelled
  EXPECT_NEAR(questions.beatPresets.back().beatsPerMinute, doc().song.beatsPerMinute, 1e-9);

  // Three taps are not enough: nothing changes, and the note says so.
  const Song before = doc().song;
  Key(Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
  for (int k = 0; k < 3; ++k) {
    QTest::qWait(200);
    Key(Qt::Key_T);
  }
  Key(Qt::Key_Space);
  EXPECT_EQ(doc().song, before);
  EXPECT_FALSE(window->statusBar()->currentMessage().isEmpty());
}

// With hearing the frames on, an arrow key plays the new frame's stretch of the song, which
// stops by itself after the frame's wait; off, the keys play nothing.
TEST_F(PlayInPlaceTest, MovingThroughFramesPlaysEachFramesSlice) {
  OpenDots(10, 20);
  ClickCell(1, 0);
  grid()->setFocus();
  QTest::keyClick(grid(), Qt::Key_Right);
  EXPECT_FALSE(playback().Player().Playing());

  Item("hearFramesAction")->trigger();
  QTest::keyClick(grid(), Qt::Key_Right);
  ASSERT_EQ(grid()->Position().frame, 2);
  EXPECT_TRUE(playback().Player().Playing());
  // Frame 2 starts 400 ms into the song.
  EXPECT_NEAR(double(SongMs()), 400.0, 60.0);
  QTest::qWait(400);
  EXPECT_FALSE(playback().Player().Playing());
  EXPECT_FALSE(window->PlayingInPlace());
}

}  // namespace
}  // namespace pirukado
