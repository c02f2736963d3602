// pirukado-cli edit --fit-to-song and --beat on a score with a song made here: the waits
// read back from the written file end with the song and put every frame on the beat.
#include <gtest/gtest.h>

#include <cmath>

#include "core/io/score_file.h"
#include "core/playback/step_times.h"
#include "support/cli_run.h"
#include "support/test_songs.h"

namespace pirukado {
namespace {

using testing::CliResult;
using testing::RunCli;
using testing::TempDir;

constexpr int kLastFrame = 9;

// Ten used frames with uneven waits, and a 3.2-second song set 200 ms before frame 0.
std::string WriteScoreWithSong(const TempDir& dir) {
  Document doc;
  doc.background = Image(20, 16, kWhite);
  for (int k = 0; k <= kLastFrame; ++k) {
    Cell cell;
    cell.point = Point{k, 5};
    cell.used = 1;
    cell.penSize = 1;
    cell.mode = ModeCode(DrawMode::Dot);
    SetCell(doc.score[0], k, cell);
    doc.frameWaits[std::size_t(k)] = 7 + 11 * (k % 4);
  }
  const std::string plain = dir.File("plain.pkd");
  SaveScoreFile(plain, doc, ScoreSaveContent::PlainScore);
  test::WriteAll(dir.File("song.wav"), test::ClickWav(8000, 1, 3.2, {0.5}));
  const CliResult r = RunCli(dir, {"song", plain, "--set", dir.File("song.wav"), "--offset", "0.2",
                                   "-o", dir.File("song.pkd")});
  EXPECT_EQ(r.status, 0) << r.err;
  return dir.File("song.pkd");
}

TEST(CliSongTiming, FitToSongEndsTheAnimationWithTheSong) {
  TempDir dir;
  const std::string score = WriteScoreWithSong(dir);
  const CliResult r = RunCli(dir, {"edit", score, "--fit-to-song", "-o", dir.File("fit.pkd")});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto waits = ReadScoreFile(dir.File("fit.pkd")).frameWaits;
  const auto starts = StepStartTimes(waits, kLastFrame);
  // 3.2 s less the 0.2 s offset.
  EXPECT_LE(std::abs(starts.back() * 10 - 3000), 10);
  for (int k = 0; k <= kLastFrame; ++k) EXPECT_GE(waits[std::size_t(k)], 1);
}

TEST(CliSongTiming, BeatPutsEveryFrameOnTheBeat) {
  TempDir dir;
  const std::string score = WriteScoreWithSong(dir);
  // 100 beats a minute, the first beat 50 ms into the song: frame 0 starts at 200 ms, off
  // the beat, so frame 1 starts on the beat at 650 ms and each next one 600 ms later.
  const CliResult r = RunCli(dir, {"edit", score, "--beat", "100,50", "-o", dir.File("beat.pkd")});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto waits = ReadScoreFile(dir.File("beat.pkd")).frameWaits;
  const auto starts = StepStartTimes(waits, kLastFrame);
  for (int k = 1; k <= kLastFrame + 1; ++k) {
    EXPECT_LE(std::fabs(200.0 + starts[std::size_t(k)] * 10.0 - (50.0 + 600.0 * k)), 5.0) << k;
  }
  const CliResult info = RunCli(dir, {"info", dir.File("beat.pkd")});
  EXPECT_NE(info.out.find("song beat: 100"), std::string::npos) << info.out;
  EXPECT_NE(info.out.find("song length: 3.200 s\n"), std::string::npos) << info.out;
}

TEST(CliSongTiming, RefusesWhatCannotBeTimed) {
  TempDir dir;
  const std::string score = WriteScoreWithSong(dir);
  Document empty;
  SaveScoreFile(dir.File("nosong.pkd"), empty, ScoreSaveContent::PlainScore);
  struct Case {
    std::vector<std::string> args;
    const char* says;
  };
  const std::vector<Case> cases = {
      {{"edit", dir.File("nosong.pkd"), "--fit-to-song", "-o", dir.File("o.pkd")}, "no song"},
      {{"edit", score, "--beat", "0", "-o", dir.File("o.pkd")}, "--beat tempo"},
      {{"edit", score, "--beat", "120,x", "-o", dir.File("o.pkd")}, "--beat offset"},
      {{"edit", score, "--beat", "120", "--tracks", "0-1", "-o", dir.File("o.pkd")}, "--tracks"},
      {{"edit", score, "--fit-to-song", "--beat", "120", "-o", dir.File("o.pkd")}, "only one"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    const CliResult r = RunCli(dir, c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
}

}  // namespace
}  // namespace pirukado
