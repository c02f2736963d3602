// The song on the score grid, driven as a user drives it: a song opened from its menu item,
// its offset set, waits typed, undo and redo; the waveform read back from the grid's
// pixels. And a song read while the window goes on answering, with a Cancel that changes
// nothing.
#include <QAction>
#include <QFile>
#include <QProgressDialog>
#include <QPushButton>
#include <QSettings>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <functional>
#include <set>
#include <thread>

#include "core/io/score_file.h"
#include "core/score/song_edit.h"
#include "support/test_songs.h"
#include "support/ui_test_support.h"
#include "ui/widgets/score_grid_widget.h"
#include "ui/widgets/spin_edit.h"

namespace pirukado {
namespace {

// The waveform's colour, as the grid draws it.
bool IsWave(QColor c) {
  return c.red() < 90 && c.green() > 80 && c.green() < 140 && c.blue() > 150;
}

// Counts the paints of a widget.
class PaintCounter : public QObject {
 public:
  int paints = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

class SongWaveTest : public ::testing::Test, public ActiveWindowFixture {
 protected:
  // What the user does that brings up the named progress dialog (open), and a Cancel
  // pressed on it once the window has been seen to paint meanwhile. True when Cancel was
  // pressed.
  bool CancelOnceTheWindowPaints(const char* dialogName, const std::function<void()>& open) {
    PaintCounter counter;
    grid()->viewport()->installEventFilter(&counter);
    bool clicked = false;
    QTimer::singleShot(0, window.get(), [&] {
      auto* dialog = window->findChild<QProgressDialog*>(dialogName);
      ASSERT_NE(dialog, nullptr);
      QTRY_VERIFY(dialog->isVisible());
      // The window still paints while the file is read.
      counter.paints = 0;
      grid()->viewport()->update();
      QTRY_VERIFY(counter.paints > 0);
      auto* cancel = dialog->findChild<QPushButton*>();
      ASSERT_NE(cancel, nullptr);
      QTest::mouseClick(cancel, Qt::LeftButton);
      clicked = true;
    });
    open();
    grid()->viewport()->removeEventFilter(&counter);
    return clicked;
  }

  QString WriteSong(const QString& name, const std::vector<std::uint8_t>& bytes) {
    QFile file(Path(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    return Path(name);
  }
  void OpenSong(const QString& path) {
    questions.openFiles = {path};
    Item("openSongAction")->trigger();
  }

  // How tall the waveform stands in a frame's column of the song strip, in pixels.
  int WaveHeight(const QImage& shot, int frame) {
    const QRect part = grid()->SongStripRect(frame + 1);
    int tallest = 0;
    for (int x = part.left(); x <= part.right(); ++x) {
      int count = 0;
      for (int y = part.top(); y <= part.bottom(); ++y) {
        if (IsWave(shot.pixelColor(x, y))) ++count;
      }
      tallest = std::max(tallest, count);
    }
    return tallest;
  }
  // The frames, among the first 40, whose column shows a loud part of the song; and those
  // where any song shows.
  std::set<int> LoudFrames() {
    const QImage shot = grid()->viewport()->grab().toImage();
    std::set<int> loud;
    for (int f = 0; f < 40; ++f) {
      if (WaveHeight(shot, f) >= ScoreGridWidget::kSongStripHeight / 2) loud.insert(f);
    }
    return loud;
  }
  std::set<int> FramesWithSong() {
    const QImage shot = grid()->viewport()->grab().toImage();
    std::set<int> frames;
    for (int f = 0; f < 60; ++f) {
      if (WaveHeight(shot, f) > 0) frames.insert(f);
    }
    return frames;
  }
};

// Clicks at 0.5 s and 1.5 s of a 4-second song. Without waits each frame lasts the pace of
// 10 hundredths: the clicks fall in frames 5 and 15, and the song ends after frame 39.
TEST_F(SongWaveTest, TheWaveformFollowsTheSongItsOffsetTheWaitsAndUndo) {
  const QString song = WriteSong("clicks.wav", test::ClickWav(8000, 1, 4.0, {0.5, 1.5}));
  EXPECT_FALSE(grid()->HasSongWave());
  OpenSong(song);
  ASSERT_TRUE(doc().song.Present());
  QTRY_VERIFY(grid()->HasSongWave());
  EXPECT_EQ(LoudFrames(), (std::set<int>{5, 15}));
  std::set<int> whole;
  for (int f = 0; f < 40; ++f) whole.insert(f);
  EXPECT_EQ(FramesWithSong(), whole);

  // The song starts 200 ms before frame 1: the clicks come two frames earlier.
  questions.songSettingsAnswers = {SongSettingsValues{200, 100}};
  Item("songSettingsAction")->trigger();
  EXPECT_EQ(LoudFrames(), (std::set<int>{3, 13}));
  // And 1 s after it: nothing before frame 11.
  questions.songSettingsAnswers = {SongSettingsValues{-1000, 100}};
  Item("songSettingsAction")->trigger();
  EXPECT_EQ(LoudFrames(), (std::set<int>{15, 25}));
  EXPECT_EQ(*FramesWithSong().begin(), 10);
  Undo();
  Undo();
  EXPECT_EQ(LoudFrames(), (std::set<int>{5, 15}));

  // Frames 1 to 5 get 5 hundredths each: frame 6 starts at 0.25 s, and the clicks move on
  // to frames 7 and 17.
  DragCells(1, 0, 5, 0);
  TypeInto(Find<SpinEdit>("waitBox"), "5");
  grid()->setFocus();
  EXPECT_EQ(doc().frameWaits[0], 5);
  EXPECT_EQ(LoudFrames(), (std::set<int>{7, 17}));
  Undo();
  EXPECT_EQ(LoudFrames(), (std::set<int>{5, 15}));

  // A long wait squeezes more song into its column: frame 1 plays the first 2 seconds.
  DragCells(1, 0, 1, 0);
  TypeInto(Find<SpinEdit>("waitBox"), "200");
  grid()->setFocus();
  EXPECT_EQ(LoudFrames(), (std::set<int>{0}));

  // The song goes with undo and comes back with redo, from the summary already made.
  Undo();
  Undo();
  EXPECT_FALSE(doc().song.Present());
  EXPECT_FALSE(grid()->HasSongWave());
  EXPECT_TRUE(FramesWithSong().empty());
  Redo();
  EXPECT_TRUE(grid()->HasSongWave());
  EXPECT_EQ(LoudFrames(), (std::set<int>{5, 15}));
  Item("removeSongAction")->trigger();
  EXPECT_TRUE(FramesWithSong().empty());
}

// A score file with a song shows its song once loaded; a new score has none.
TEST_F(SongWaveTest, AScoreFileWithASongShowsItAndANewScoreDoesNot) {
  OpenSong(WriteSong("clicks.wav", test::ClickWav(8000, 2, 3.0, {0.8})));
  QTRY_VERIFY(grid()->HasSongWave());
  questions.saveFiles.push_back(SaveFileAnswer{Path("with song.pkd"), 0});
  QTest::mouseClick(Find<QPushButton>("saveScoreButton"), Qt::LeftButton);
  Item("newScoreAction")->trigger();
  EXPECT_FALSE(doc().song.Present());
  EXPECT_FALSE(grid()->HasSongWave());

  window->OpenFiles({Path("with song.pkd")});
  ASSERT_TRUE(doc().song.Present());
  QTRY_VERIFY(grid()->HasSongWave());
  EXPECT_EQ(LoudFrames(), (std::set<int>{8}));
}

// The zero-wait pace sets how long frames without a wait last, on the grid as well.
TEST_F(SongWaveTest, TheZeroWaitPaceSpreadsTheSong) {
  OpenSong(WriteSong("clicks.wav", test::ClickWav(8000, 1, 3.0, {0.5, 1.5})));
  QTRY_VERIFY(grid()->HasSongWave());
  TypeInto(Find<SpinEdit>("zeroWaitPaceBox"), "5");
  grid()->setFocus();
  EXPECT_EQ(LoudFrames(), (std::set<int>{10, 30}));
}

// A long song is read while the window goes on: a timer fires and the grid paints before
// the song is there, and then it opens as one step.
TEST_F(SongWaveTest, TheWindowAnswersWhileALongSongIsRead) {
  // Twenty minutes of 8 kHz sound with a click at the start.
  const QString song = WriteSong("long.wav", test::ClickWav(8000, 1, 20 * 60, {0.5}));
  bool answered = false;
  bool songYet = true;
  bool dialogThere = false;
  QTimer::singleShot(0, window.get(), [&] {
    answered = true;
    songYet = doc().song.Present();
    dialogThere = window->findChild<QProgressDialog*>("songLoadingDialog") != nullptr;
    EXPECT_FALSE(window->grab().isNull());
  });
  OpenSong(song);
  EXPECT_TRUE(answered);
  EXPECT_FALSE(songYet);
  EXPECT_TRUE(dialogThere);
  ASSERT_TRUE(doc().song.Present());
  // Until its outline is made, the strip says that it is coming.
  EXPECT_TRUE(grid()->HasSongWave() || !grid()->SongStripNote().isEmpty());
  QTRY_VERIFY(grid()->HasSongWave());
  EXPECT_TRUE(grid()->SongStripNote().isEmpty());
  EXPECT_EQ(LoudFrames(), (std::set<int>{5}));
  Undo();
  EXPECT_FALSE(doc().song.Present());
}

// A reader that holds on until it is let go (or stopped), as a slow disk would; what the
// progress dialog and the window do meanwhile. Read is the file's own reader.
template <typename Result>
class SlowReader {
 public:
  using Read = std::optional<Result> (*)(const std::string&, const std::function<bool(double)>&);
  explicit SlowReader(Read read) : read_(read) {}

  auto Reader() {
    return [this](const std::string& path, const std::function<bool(double)>& progress) {
      while (!release_.load()) {
        if (!progress(0.5)) {
          stopped_.store(true);
          return std::optional<Result>();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
      return read_(path, progress);
    };
  }
  void Release() { release_.store(true); }
  bool Stopped() const { return stopped_.load(); }

 private:
  Read read_;
  std::atomic<bool> release_{false};
  std::atomic<bool> stopped_{false};
};

struct SlowSongReader : SlowReader<Song> {
  SlowSongReader() : SlowReader(&ReadSongFileUnlessStopped) {}
};
struct SlowScoreReader : SlowReader<LoadedScoreFile> {
  SlowScoreReader() : SlowReader(&ReadScoreFileUnlessStopped) {}
};

TEST_F(SongWaveTest, CancelWhileASongIsReadChangesNothing) {
  OpenSong(WriteSong("first.wav", test::ClickWav(8000, 1, 2.0, {0.3})));
  ASSERT_TRUE(doc().song.Present());
  const Song before = doc().song;
  const QString undoText = Item("undoAction")->text();
  const QString title = window->windowTitle();

  SlowSongReader slow;
  window->SetSongFileReader(slow.Reader());
  EXPECT_TRUE(CancelOnceTheWindowPaints("songLoadingDialog", [&] {
    OpenSong(WriteSong("second.wav", test::ClickWav(8000, 1, 2.0, {1.0})));
  }));
  EXPECT_TRUE(slow.Stopped());
  EXPECT_TRUE(doc().song == before);
  EXPECT_TRUE(doc().song.bytes.SharesWith(before.bytes));
  EXPECT_EQ(doc().song.name, "first.wav");
  EXPECT_EQ(Item("undoAction")->text(), undoText);
  EXPECT_EQ(window->windowTitle(), title);
  EXPECT_TRUE(questions.errors.isEmpty());
  EXPECT_EQ(window->findChild<QProgressDialog*>("songLoadingDialog"), nullptr);
}

TEST_F(SongWaveTest, ASlowSongOpensAsOneStepOnceRead) {
  SlowSongReader slow;
  window->SetSongFileReader(slow.Reader());
  bool waited = false;
  QTimer::singleShot(0, window.get(), [&] {
    auto* dialog = window->findChild<QProgressDialog*>("songLoadingDialog");
    ASSERT_NE(dialog, nullptr);
    QTRY_VERIFY(dialog->isVisible());
    EXPECT_FALSE(doc().song.Present());
    waited = true;
    slow.Release();
  });
  OpenSong(WriteSong("slow.wav", test::ClickWav(8000, 1, 2.0, {1.0})));
  EXPECT_TRUE(waited);
  ASSERT_TRUE(doc().song.Present());
  EXPECT_EQ(doc().song.name, "slow.wav");
  QTRY_VERIFY(grid()->HasSongWave());
  EXPECT_EQ(LoudFrames(), (std::set<int>{10}));
  Undo();
  EXPECT_FALSE(doc().song.Present());
}

// A file that is not a song fails as before, once the worker has read it.
TEST_F(SongWaveTest, AFileThatIsNotASongIsRefusedAndChangesNothing) {
  const QString path = WriteSong("notes.wav", std::vector<std::uint8_t>(5000, 'x'));
  OpenSong(path);
  EXPECT_FALSE(doc().song.Present());
  EXPECT_EQ(questions.errors.size(), 1);
  EXPECT_FALSE(Item("undoAction")->isEnabled());
}

// A score file is read on a worker thread too (one with a long song takes a while): the
// window paints meanwhile, and Cancel leaves the document, its history and its name as they
// were; let go, the file opens as one step with its song.
TEST_F(SongWaveTest, AScoreFileIsReadWhileTheWindowRunsAndCancelChangesNothing) {
  Document saved;
  saved.background = Image(40, 30, kWhite);
  saved.frameWaits[0] = 7;
  const std::optional<Song> song = ReadSongFileUnlessStopped(
      QFile::encodeName(WriteSong("clicks.wav", test::ClickWav(8000, 1, 2.0, {1.0}))).toStdString(),
      [](double) { return true; });
  ASSERT_TRUE(song.has_value());
  saved.song = *song;
  saved.song.name = "clicks.wav";
  const QString path = Path("with song.pkd");
  SaveScoreFile(QFile::encodeName(path).toStdString(), saved);
  const QString title = window->windowTitle();

  SlowScoreReader slow;
  window->SetScoreFileReader(slow.Reader());
  EXPECT_TRUE(CancelOnceTheWindowPaints("scoreLoadingDialog", [&] { window->OpenFiles({path}); }));
  EXPECT_TRUE(slow.Stopped());
  EXPECT_FALSE(doc().song.Present());
  EXPECT_EQ(doc().frameWaits[0], 0);
  EXPECT_FALSE(Item("undoAction")->isEnabled());
  EXPECT_EQ(window->windowTitle(), title);
  EXPECT_TRUE(questions.errors.isEmpty());

  SlowScoreReader released;
  window->SetScoreFileReader(released.Reader());
  bool waited = false;
  QTimer::singleShot(0, window.get(), [&] {
    auto* dialog = window->findChild<QProgressDialog*>("scoreLoadingDialog");
    ASSERT_NE(dialog, nullptr);
    QTRY_VERIFY(dialog->isVisible());
    EXPECT_FALSE(doc().song.Present());
    waited = true;
    released.Release();
  });
  window->OpenFiles({path});
  EXPECT_TRUE(waited);
  ASSERT_TRUE(doc().song.Present());
  EXPECT_EQ(doc().song.name, "clicks.wav");
  EXPECT_EQ(doc().frameWaits[0], 7);
  EXPECT_NE(window->windowTitle(), title);
  // The window has the keys again once the dialog is gone.
  QTRY_VERIFY(window->isActiveWindow());
  Undo();
  EXPECT_FALSE(doc().song.Present());
  EXPECT_EQ(doc().frameWaits[0], 0);
}

}  // namespace
}  // namespace pirukado
