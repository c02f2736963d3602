/*
 * Turns a drawing into a score file. RunImport parses and checks the options, looks at the first
 * bytes of the input to choose between the SVG reader and the scan tracer, and gets a LineArt from
 * either. From there both kinds take the same path: settle the picture size, let ScoreFromLineArt
 * make the score and its waits, write the encoded file and print a summary.
 */
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "cli/cli_common.h"
#include "core/common/error.h"
#include "core/common/picture_limits.h"
#include "core/io/atomic_file.h"
#include "core/io/score_file.h"
#include "core/lineart/line_art_score.h"
#include "core/lineart/scan_tracer.h"
#include "core/lineart/svg_reader.h"
#include "qt/picture_io.h"

namespace pirukado::cli {

namespace {

// The ranges and defaults in this text are not taken from the code, so a change to a bound below
// or to the option structs has to be made here as well.
const char* const kImportHelp =
    "Usage: pirukado-cli import DRAWING.svg|SCAN.png -o OUT.pkd [options]\n"
    "Turns line art into a score that draws itself: an SVG drawing, or a PNG or JPEG scan\n"
    "of dark lines on a light ground (traced into curves). Lines become pen strokes, filled\n"
    "shapes get their fill after their outline. Lines are simplified to a tolerance that\n"
    "widens until the drawing fits 5 tracks x 500 frames; what still does not fit is left\n"
    "out. A summary of the cells used, the tolerance reached and what was left out is\n"
    "printed. The score file is written whole or not at all.\n\n"
    "Options:\n"
    "  -o OUT.pkd         the score file to write (required)\n"
    "  --size WxH         the picture size (default: the drawing's own size, which keeps\n"
    "                     every coordinate; another size scales the drawing to fit)\n"
    "  --pens N           tracks that draw at once, 1..5 (default 1: one line at a time)\n"
    "  --seconds S        the whole drawing takes S seconds\n"
    "  --pace S           seconds per 100 pixels of line (default 0.5; ignored with --seconds)\n"
    "  --tolerance PX     how far a simplified line may stray, to begin with (default 0.5)\n"
    "  --outlines-first   draw every outline before any fill\n"
    "  --threshold T      scans: pixels darker than T (0..255) are line (default 128)\n"
    "  --speck N          scans: dark specks of fewer than N pixels are dropped (default 4)\n"
    "  --quiet            print no summary\n"
    "Exit status: 0 written, 2 bad arguments or a drawing that cannot be imported.\n";

// The whole text has to be one finite number within lo and hi, both included. "1.5s" fails because
// strtod stops at the s, and an empty text has its own test because strtod would end at its
// terminating zero. For --seconds the message gives the range as "0.01 to 5000".
double ParseNumber(const std::string& text, double lo, double hi, const std::string& what) {
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  if (text.empty() || end == nullptr || *end != '\0' || !std::isfinite(v) || v < lo || v > hi) {
    char range[96];
    std::snprintf(range, sizeof range, "%g to %g", lo, hi);
    throw UsageError(what + " must be a number from " + range + ", not '" + text + "'");
  }
  return v;
}

std::pair<int, int> ParseSize(const std::string& text) {
  // Splits at the first x of either case: "640x480" and "640X480" both give {640, 480}.
  const auto x = text.find_first_of("xX");
  if (x == std::string::npos) throw UsageError("--size '" + text + "' is not of the form WxH");
  return {ParseInt(text.substr(0, x), 1, kMaxPictureSide, "--size width"),
          ParseInt(text.substr(x + 1), 1, kMaxPictureSide, "--size height")};
}

}  // namespace

int RunImport(Args& args) {
  const std::string output = args.Required("-o");
  const std::optional<std::string> sizeText = args.Value("--size");
  const std::optional<std::string> pensText = args.Value("--pens");
  const std::optional<std::string> secondsText = args.Value("--seconds");
  const std::optional<std::string> paceText = args.Value("--pace");
  const std::optional<std::string> toleranceText = args.Value("--tolerance");
  const std::optional<std::string> thresholdText = args.Value("--threshold");
  const std::optional<std::string> speckText = args.Value("--speck");
  const bool outlinesFirst = args.Flag("--outlines-first");
  const bool quiet = args.Flag("--quiet");
  const std::string input = args.Positionals(1)[0];
  args.Finish();

  LineArtImportOptions options;
  // Options that were not typed are left alone and keep the defaults of LineArtImportOptions and
  // ScanTraceOptions.
  if (pensText) options.pens = ParseInt(*pensText, 1, kTrackCount, "--pens");
  if (secondsText) options.totalSeconds = ParseNumber(*secondsText, 0.01, 5000, "--seconds");
  if (paceText) options.secondsPer100Pixels = ParseNumber(*paceText, 0, 100, "--pace");
  if (toleranceText) options.tolerance = ParseNumber(*toleranceText, 0.05, 16, "--tolerance");
  options.outlinesFirst = outlinesFirst;
  // Used by TraceScan only. For an SVG these options are still parsed and checked, but have no
  // effect.
  ScanTraceOptions trace;
  if (thresholdText) trace.threshold = ParseInt(*thresholdText, 1, 255, "--threshold");
  if (speckText) trace.smallestSpeck = ParseInt(*speckText, 0, 100000, "--speck");
  std::optional<std::pair<int, int>> size;
  if (sizeText) size = ParseSize(*sizeText);

  // The kind is decided by content, not by the file name, and 4096 bytes are enough for the test.
  // The chosen reader then opens the input again from its path.
  const std::vector<std::uint8_t> start = ReadFileStart(input, 4096);
  LineArt art;
  if (LooksLikeSvg(start)) {
    art = ReadSvgDrawingFile(input);
  } else {
    art = TraceScan(ReadAnyPictureFile(input), trace, input);
  }
  int width = 0, height = 0;
  if (size) {
    std::tie(width, height) = *size;
  } else {
    // Without --size the drawing's own size is rounded to whole pixels and then held within 1 and
    // kMaxPictureSide, so a width of 0.3 rounds to 0 and becomes 1.
    width = int(std::clamp<double>(std::lround(art.width), 1, kMaxPictureSide));
    height = int(std::clamp<double>(std::lround(art.height), 1, kMaxPictureSide));
  }
  // Typed and derived sizes both pass through here, after the limits on each side were applied.
  CheckPictureSize(PictureSource::NewPicture, input, width, height);

  const LineArtImport result = ScoreFromLineArt(art, width, height, options);
  // The score is encoded in full before the file is written, so an error while tracing or encoding
  // leaves the output as it was.
  WriteFileAtomically(output, EncodeScoreFile(result.score, result.waits, width, height));
  // Goes to stdout once the file is written. The text is passed through %s so that a percent sign
  // in it is not read as a format.
  if (!quiet) std::printf("%s\n", EnglishSummary(result.summary).c_str());
  return 0;
}

const Command kImportCommand{"import",
                             "turn an SVG drawing or a scanned line drawing into a score",
                             {kImportHelp},
                             &RunImport};

}  // namespace pirukado::cli
