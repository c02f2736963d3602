#include <cstdio>

#include "cli/cli_common.h"
#include "core/io/score_file.h"

namespace pirukado::cli {

namespace {

const char* const kInfoHelp =
    "Usage: pirukado-cli info SCORE.pkd\n"
    "Prints the picture size stored in the score file, the used cells of each track, the\n"
    "last used frame and the last used track (\"none\" for an empty score). Tracks and\n"
    "frames are counted from 1, as the window shows them: tracks 1..5, frames 1..500.\n";

}  // namespace

int RunInfo(std::vector<std::string> argv) {
  Args args(std::move(argv));
  if (args.PrintHelpIfAsked({kInfoHelp})) return 0;
  const std::string scorePath = args.Positionals(1)[0];
  args.Finish();

  // The stored size is all that is asked for: no picture is made.
  const ScoreFileContent content = ReadScoreFile(scorePath);
  std::printf("picture: %d x %d\n", content.width, content.height);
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
  return 0;
}

}  // namespace pirukado::cli
