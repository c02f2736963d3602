#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "cli/cli_common.h"
#include "core/common/error.h"
#include "core/edit/grid_range.h"
#include "core/edit/score_adjust.h"
#include "core/edit/score_transform.h"
#include "core/io/atomic_file.h"
#include "core/io/score_file.h"

namespace pirukado::cli {

namespace {

const char* const kHelp =
    "Usage: pirukado-cli edit SCORE.pkd -o OUT.pkd OPERATION [--frames A-B] [--tracks T1-T2]\n"
    "Writes an edited copy of a score file (whole or not at all); SCORE.pkd is only read.\n"
    "\n"
    "Operations (exactly one):\n"
    "  --flip-lr             mirror left-right within the picture width\n"
    "  --flip-ud             mirror up-down within the picture height\n"
    "  --rotate-left         turn counter-clockwise (within a square of the larger side)\n"
    "  --rotate-right        turn clockwise (within a square of the larger side)\n"
    "  --scale PERCENT       scale every coordinate of the whole score and the picture\n"
    "                        size by PERCENT (20..300); --frames and --tracks do not apply\n"
    "  --resample N --track T --frames A-B\n"
    "                        re-time frames A..B of track T into N cells (1..499) starting\n"
    "                        at frame A; cells that would land past frame 500 are dropped\n"
    "\n"
    "Tracks and frames are counted from 1, as the window shows them.\n"
    "Block of a flip or rotation (frames 1..500, tracks 1..5):\n"
    "  --frames A-B          frames A to B (default 1-500)\n"
    "  --tracks T1-T2        tracks T1 to T2 (default 1-5)\n"
    "  As with a selection in the score grid, a block one frame wide (--frames A-A)\n"
    "  means the whole score, whatever --tracks says.\n"
    "\n"
    "Flips, rotations and scaling change only used cells, and in them only the\n"
    "coordinates their drawing mode keeps (PolyFill cells keep theirs).\n"
    "Exit status: 0 written, 2 bad arguments or a bad score file (nothing written).\n";

struct Range {
  int first = 0;
  int last = 0;
};

// "A-B" with 1 <= A <= B <= count, as typed (counted from 1); returned counted from 0.
Range ParseRange(const std::string& text, int count, const std::string& what) {
  const auto dash = text.find('-', 1);
  if (dash == std::string::npos) {
    throw UsageError(what + " '" + text + "' is not of the form A-B");
  }
  Range r{ParseInt(text.substr(0, dash), 1, count, what + " start") - 1,
          ParseInt(text.substr(dash + 1), 1, count, what + " end") - 1};
  if (r.first > r.last) {
    throw UsageError(what + " '" + text + "' ends before it starts");
  }
  return r;
}

}  // namespace

int RunEdit(std::vector<std::string> rawArgs) {
  Args args(std::move(rawArgs));
  if (args.PrintHelpIfAsked({kHelp})) return 0;
  const std::string output = args.Required("-o");
  const bool flipLr = args.Flag("--flip-lr");
  const bool flipUd = args.Flag("--flip-ud");
  const bool rotateLeft = args.Flag("--rotate-left");
  const bool rotateRight = args.Flag("--rotate-right");
  const std::optional<std::string> scale = args.Value("--scale");
  const std::optional<std::string> resample = args.Value("--resample");
  const std::optional<std::string> trackText = args.Value("--track");
  const std::optional<std::string> framesText = args.Value("--frames");
  const std::optional<std::string> tracksText = args.Value("--tracks");
  const std::string input = args.Positionals(1)[0];
  args.Finish();

  const int operations = int(flipLr) + int(flipUd) + int(rotateLeft) + int(rotateRight) +
                         int(scale.has_value()) + int(resample.has_value());
  if (operations != 1) {
    throw UsageError(operations == 0 ? "give one operation (--flip-lr, --flip-ud, --rotate-left, "
                                       "--rotate-right, --scale or --resample)"
                                     : "give only one operation at a time");
  }
  if (trackText && !resample) throw UsageError("--track goes with --resample only");
  if (scale && (framesText || tracksText)) {
    throw UsageError("--scale works on the whole score; --frames and --tracks do not apply");
  }
  if (resample && tracksText) throw UsageError("--resample takes --track T, not --tracks");

  // Every argument is checked before the score file is read.
  const Range frames =
      framesText ? ParseRange(*framesText, kFrameCount, "--frames") : Range{0, kLastFrame};
  const Range tracks =
      tracksText ? ParseRange(*tracksText, kTrackCount, "--tracks") : Range{0, kTrackCount - 1};
  const int percent = scale ? ParseInt(*scale, 20, 300, "--scale") : 100;
  int count = 0;
  int track = 0;
  if (resample) {
    count = ParseInt(*resample, 1, kLastFrame, "--resample");
    if (!trackText) throw UsageError("--resample needs --track T");
    if (!framesText) throw UsageError("--resample needs --frames A-B");
    track = ParseInt(*trackText, 1, kTrackCount, "--track") - 1;
  }

  CheckNotSameFile(output, input);
  ScoreFileContent doc = ReadScoreFile(input);

  // The grid position a user would have made: the selection over the frames and tracks,
  // the current cell at its top-left corner.
  GridPosition pos;
  pos.track = resample ? track : tracks.first;
  pos.frame = frames.first;
  pos.selection = {frames.first, resample ? track : tracks.first, frames.last,
                   resample ? track : tracks.last};
  CheckGridPosition(pos);

  if (scale) {
    const PictureSize size = ScaledPictureSize(doc.width, doc.height, percent);
    ScaleScorePoints(doc.score, ScaleFactorOf(percent));
    doc.width = size.width;
    doc.height = size.height;
  } else if (resample) {
    AdjustInterval(doc.score, pos, count);
  } else {
    const GeometricTransform transform = flipLr       ? GeometricTransform::FlipLeftRight
                                         : flipUd     ? GeometricTransform::FlipUpDown
                                         : rotateLeft ? GeometricTransform::RotateLeft
                                                      : GeometricTransform::RotateRight;
    TransformScoreBlock(doc.score, pos, doc.width, doc.height, transform);
  }

  WriteFileAtomically(output, EncodeScoreFile(doc.score, doc.frameWaits, doc.width, doc.height));
  return 0;
}

}  // namespace pirukado::cli
