// Reading a song file with progress: the same song as the plain read, progress that rises
// to the end, a stop that leaves nothing, and the plain read's refusals.
#include <gtest/gtest.h>

#include <vector>

#include "core/common/error.h"
#include "core/score/song_edit.h"
#include "support/test_songs.h"

namespace pirukado {
namespace {

// A song of several megabytes, so that progress comes more than once.
std::string WriteLongSong(const test::TempFolder& folder) {
  const auto path = folder.Path() / "long.wav";
  test::WriteAll(path, test::ClickWav(44100, 2, 60.0, {0.5, 30.0}));
  return path.string();
}

TEST(SongRead, ReadsTheSameSongAsThePlainReadWithProgressRisingToTheEnd) {
  test::TempFolder folder;
  const std::string path = WriteLongSong(folder);
  std::vector<double> reports;
  const std::optional<Song> song = ReadSongFileUnlessStopped(path, [&](double done) {
    reports.push_back(done);
    return true;
  });
  ASSERT_TRUE(song);
  const Song plain = ReadSongFile(path);
  EXPECT_EQ(song->name, "long.wav");
  EXPECT_TRUE(song->bytes == plain.bytes);
  EXPECT_EQ(song->bytes.size(), test::ReadAll(path).size());
  ASSERT_GE(reports.size(), 3u);
  for (std::size_t i = 1; i < reports.size(); ++i) EXPECT_GE(reports[i], reports[i - 1]);
  EXPECT_GT(reports.front(), 0.0);
  EXPECT_EQ(reports.back(), 1.0);
}

TEST(SongRead, AStopLeavesNothing) {
  test::TempFolder folder;
  const std::string path = WriteLongSong(folder);
  int reports = 0;
  const std::optional<Song> song = ReadSongFileUnlessStopped(path, [&](double) {
    ++reports;
    return false;
  });
  EXPECT_FALSE(song);
  EXPECT_EQ(reports, 1);
}

TEST(SongRead, RefusesWhatThePlainReadRefuses) {
  test::TempFolder folder;
  const auto empty = folder.Path() / "empty.wav";
  test::WriteAll(empty, {});
  const auto text = folder.Path() / "notes.mp3";
  test::WriteAll(text, std::vector<std::uint8_t>(3000, 'x'));
  struct Case {
    std::string path;
    ErrorKind kind;
  };
  for (const Case& c :
       {Case{empty.string(), ErrorKind::EmptySong}, Case{text.string(), ErrorKind::NotAudio},
        Case{folder.Path().string(), ErrorKind::IsFolder}}) {
    try {
      ReadSongFileUnlessStopped(c.path, [](double) { return true; });
      ADD_FAILURE() << c.path;
    } catch (const Error& e) {
      EXPECT_EQ(e.Info().kind, c.kind) << c.path;
    }
  }
}

}  // namespace
}  // namespace pirukado
