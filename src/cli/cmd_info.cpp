/*
 * Prints a report on one score file to standard output. RunInfo reads the score and its extras in
 * a single call, counts the used cells, then goes on to the pictures and the song. Indices run
 * from 0 inside and are printed plus one. What goes wrong while reading the score leaves as an
 * exception for main, which prints it and returns 2.
 */
#include <cinttypes>
#include <cstdio>

#include "cli/cli_common.h"
#include "core/audio/song_decoder.h"
#include "core/io/score_file.h"
#include "core/playback/step_times.h"

namespace pirukado::cli {

namespace {

const char* const kInfoHelp =
    "Usage: pirukado-cli info SCORE.pkd\n"
    "Prints the picture size stored in the score file, the used cells of each track, the\n"
    "last used frame and the last used track (\"none\" for an empty score), and the animation's\n"
    "length up to the last used frame. Then what the file stores after the score: the\n"
    "background picture, the pen picture and the mask with their sizes, and the song with\n"
    "its file name, its size in bytes, its offset (where frame 1 starts in the song), its\n"
    "volume, its beat and its length (or why it cannot be played); \"none\" for a part it\n"
    "does not store. A part the file stores but that cannot be read is named in a last\n"
    "line, \"left out: ...\". Tracks and frames are counted from 1, as the window shows\n"
    "them: tracks 1..5, frames 1..500.\n";

// An absent picture still gets its line, so the report has the same three picture lines for every
// score.
void PrintPicture(const char* name, const std::optional<Image>& picture) {
  if (picture) {
    std::printf("%s: %d x %d\n", name, picture->Width(), picture->Height());
  } else {
    std::printf("%s: none\n", name);
  }
}

std::string Seconds(std::int64_t milliseconds) {
  char text[48];
  // The sign is printed apart from the digits, because dividing -250 by 1000 gives 0 and would
  // lose it. So -250 becomes "-0.250 s" and 61005 becomes "61.005 s".
  std::snprintf(text, sizeof text, "%s%" PRId64 ".%03d s", milliseconds < 0 ? "-" : "",
                (milliseconds < 0 ? -milliseconds : milliseconds) / 1000,
                int((milliseconds < 0 ? -milliseconds : milliseconds) % 1000));
  return text;
}

}  // namespace

int RunInfo(Args& args) {
  const std::string scorePath = args.Positionals(1)[0];
  args.Finish();

  const LoadedScoreFile loaded = ReadScoreFileWithExtras(scorePath);
  const ScoreFileContent& content = loaded.plain;
  std::printf("picture: %d x %d\n", content.width, content.height);
  // The sum over the tracks tells an empty score, for which "none" is printed in place of an index
  // plus one.
  int usedInAll = 0;
  for (int t = 0; t < kTrackCount; ++t) {
    int used = 0;
    for (int f = 0; f < kFrameCount; ++f) used += IsUsed(content.score, t, f) ? 1 : 0;
    std::printf("track %d: %d used cells\n", t + 1, used);
    usedInAll += used;
  }
  // Counted from 1, as the window's grid shows them.
  if (usedInAll == 0) {
    std::printf("last used frame: none\nlast used track: none\n");
  } else {
    std::printf("last used frame: %d\n", LastUsedFrame(content.score) + 1);
    std::printf("last used track: %d\n", LastUsedTrack(content.score) + 1);
  }
  const int lastFrame = LastUsedFrame(content.score);
  const std::vector<std::int64_t> starts = StepStartTimes(content.frameWaits, lastFrame);
  // The last start time is the length, in hundredths of a second; times ten makes it the
  // milliseconds Seconds takes, so 125 prints as "1.250 s".
  std::printf("animation length: %s\n", Seconds(starts.back() * 10).c_str());

  PrintPicture("background picture", loaded.extras.background);
  PrintPicture("pen picture", loaded.extras.penPicture);
  PrintPicture("mask", loaded.extras.mask);
  const Song& song = loaded.extras.song;
  if (song.Present()) {
    std::printf("song: %s\n", song.name.c_str());
    std::printf("song bytes: %zu\n", song.bytes.size());
    std::printf("song offset: %s\n", Seconds(song.offsetMs).c_str());
    std::printf("song volume: %d%%\n", song.volumePercent);
    if (song.beatsPerMinute > 0) {
      std::printf("song beat: %.3f bpm from %s\n", song.beatsPerMinute,
                  Seconds(song.beatOffsetMs).c_str());
    } else {
      std::printf("song beat: none\n");
    }
    try {
      // The decoder's constructor already decodes the beginning and, for longer songs, the tail,
      // so a damaged song throws here. Only the length line is lost then: the report goes on and
      // the exit status stays 0. The decoder keeps a pointer to the song's bytes, which loaded
      // holds for longer than the decoder lives.
      const SongDecoder decoder(song.bytes.data(), song.bytes.size(), song.name);
      std::printf("song length: %s\n", Seconds(decoder.Format().durationMs).c_str());
    } catch (const Error& e) {
      std::printf("song length: unknown: %s\n", e.what());
    }
  } else {
    std::printf("song: none\n");
  }
  if (loaded.note.Any()) std::printf("left out: %s\n", EnglishText(loaded.note).c_str());
  return 0;
}

const Command kInfoCommand{
    "info",
    "print the picture size, what the score holds and the pictures and song it stores",
    {kInfoHelp},
    &RunInfo};

}  // namespace pirukado::cli
