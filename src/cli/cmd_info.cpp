#include <cstdio>

#include "cli/cli_common.h"
#include "core/io/score_file.h"

namespace pirukado::cli {

namespace {

const char* const kInfoHelp =
    "Usage: pirukado-cli info SCORE.pkd\n"
    "Prints the picture size stored in the score file, the used cells of each track, the\n"
    "last used frame and the last used track (0 for an empty score).\n";

}  // namespace

int RunInfo(Args& args) {
  const std::string scorePath = args.Positionals(1)[0];
  args.Finish();

  // The stored size is all that is asked for: no picture is made.
  const ScoreFileContent content = ReadScoreFile(scorePath);
  std::printf("picture: %d x %d\n", content.width, content.height);
  for (int t = 0; t < kTrackCount; ++t) {
    int used = 0;
    for (int f = 0; f < kFrameCount; ++f) used += IsUsed(content.score, t, f) ? 1 : 0;
    std::printf("track %d: %d used cells\n", t, used);
  }
  std::printf("last used frame: %d\n", LastUsedFrame(content.score));
  std::printf("last used track: %d\n", LastUsedTrack(content.score));
  return 0;
}

const Command kInfoCommand{
    "info", "print the picture size and what the score holds", {kInfoHelp}, &RunInfo};

}  // namespace pirukado::cli
