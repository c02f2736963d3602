/*
 * Builds the animated GIF of a score. RunGif fills a GifOptions from the command line, refuses
 * options that contradict each other, loads the document and calls BuildGif, with a progress
 * callback if a bar is to be shown. The GifReport that comes back decides which notes go to
 * stderr: one about delays that browsers slow down, one about colours that exact mode had to
 * change. Neither note changes the exit status.
 */
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "cli/cli_common.h"
#include "core/gif/gif_build.h"

namespace pirukado::cli {

namespace {

// The last line is a heading for kPictureOptionsHelp, which follows this text in kGifCommand.
const char* const kHelp =
    "Usage: pirukado-cli gif SCORE.pkd -o OUT.gif [options]\n"
    "Builds the animated GIF of the whole score, one image per frame up to the last used\n"
    "one, as the main window's save command does. The file is written whole or not at all.\n"
    "\n"
    "GIF options (defaults are the main window's at start):\n"
    "  --colors C              dither (fixed halftone palette), an own palette of\n"
    "                          256, 128, 64, 32, 16 or 8 colours (default 256), or exact:\n"
    "                          every colour as it is when the frames hold 256 or fewer in\n"
    "                          all; else the drawn colours and those covering the most\n"
    "                          pixels are kept, and the pixels that changed are counted\n"
    "  --no-size-opt           write every image whole instead of the changed rectangle\n"
    "  --transparent           the first frame's top-left colour is transparent\n"
    "  --s-opt                 unchanged pixels take the S colour, made transparent\n"
    "  --s-color '#RRGGBB'     the S colour (default #FFFFFF)\n"
    "  --fast                  fast colour reduction: count only steps 1 and the last\n"
    "  --smallest              the smallest file showing the same frames: inside each\n"
    "                          changed rectangle, unchanged pixels turn transparent where\n"
    "                          that makes the image shorter (not with --no-size-opt,\n"
    "                          --s-opt or --transparent)\n"
    "  --pace H                hundredths of a second a step without a wait lasts (1..1000;\n"
    "                          default 10: such a step keeps its delay of 0, which\n"
    "                          browsers play for that long)\n"
    "  --merge-short-steps     browsers play delays under 2 hundredths as 10: merge steps\n"
    "                          that short into the steps after them, so that the GIF\n"
    "                          keeps the real timing\n"
    "  --reverse               reverse playback: the drawing comes apart step by step\n"
    "  --quiet                 no progress bar (one is shown when stderr is a terminal)\n"
    "\n"
    "Picture and overlay options:\n";

// Compares the whole word and its case, so "64" is found but "064" or "Exact" is not. A word
// missing from the table ends in a UsageError, whose list of words has to be kept in step with the
// table.
ColorReduction ColorReductionOf(const std::string& text) {
  static const std::pair<const char*, ColorReduction> kWords[] = {
      {"dither", ColorReduction::Halftone}, {"256", ColorReduction::Palette256},
      {"128", ColorReduction::Palette128},  {"64", ColorReduction::Palette64},
      {"32", ColorReduction::Palette32},    {"16", ColorReduction::Palette16},
      {"8", ColorReduction::Palette8},      {"exact", ColorReduction::Exact}};
  for (const auto& [word, colors] : kWords) {
    if (text == word) return colors;
  }
  throw UsageError("--colors must be dither, 256, 128, 64, 32, 16, 8 or exact, not " + Shown(text));
}

}  // namespace

int RunGif(Args& args) {
  const std::string output = args.Required("-o");
  GifOptions options;
  if (auto colors = args.Value("--colors")) options.colors = ColorReductionOf(*colors);
  // The option switches something off, so the flag is negated: without --no-size-opt the
  // optimization is on. The colour, S colour and pace are set only when given and otherwise keep
  // the defaults of GifOptions.
  options.sizeOptimization = !args.Flag("--no-size-opt");
  options.transparent = args.Flag("--transparent");
  options.unchangedPixelsTransparent = args.Flag("--s-opt");
  if (auto color = args.Value("--s-color")) options.unchangedPixelsColor = ParseColor(*color);
  options.fastReduction = args.Flag("--fast");
  options.smallest = args.Flag("--smallest");
  if (auto pace = args.Value("--pace")) options.zeroWaitPace = ParseInt(*pace, 1, 1000, "--pace");
  options.mergeShortSteps = args.Flag("--merge-short-steps");
  // Tested after all the flags involved are read and before the score is loaded, so a bad
  // combination fails early.
  if (options.smallest &&
      (!options.sizeOptimization || options.unchangedPixelsTransparent || options.transparent)) {
    throw UsageError(
        "--smallest chooses the transparency itself: it cannot be combined with "
        "--no-size-opt, --s-opt or --transparent");
  }
  const bool reverse = args.Flag("--reverse");
  const bool quiet = args.Flag("--quiet");
  const PictureOptions picture = ReadPictureOptions(args);
  const std::string input = args.Positionals(1)[0];
  args.Finish();

  Document doc = LoadDocument(input, picture);
  // The playback direction is not an argument of BuildGif; it travels in the document's view, so
  // it has to be set before the call.
  doc.view.reversePlay = reverse;
  GifReport report;
  if (!ShowsProgress(quiet)) {
    report = BuildGif(output, doc, options);
  } else {
    // The bar lives only in this block, so it is gone before the notes below are printed to
    // stderr.
    ProgressBar bar;
    report = BuildGif(output, doc, options, [&](int pass, int position, int maximum) {
      // The space after "images" makes both labels seven characters long, so the text after them
      // does not shift between passes. A pass other than 1 is shown as images.
      bar.Show(pass == 1 ? "colours" : "images ", position, maximum);
    });
  }
  // Printed even with --quiet, which turns off the progress bar only.
  if (report.slowedImages > 0) {
    std::fprintf(stderr,
                 "pirukado-cli gif: %d images have delays under 2 hundredths of a second, which "
                 "browsers play as 10: the GIF plays slower than the score "
                 "(--merge-short-steps keeps the timing)\n",
                 report.slowedImages);
  }
  // The other reductions are expected to change colours, so the loss is reported for exact alone.
  if (options.colors == ColorReduction::Exact && !report.everyColorKept) {
    auto percent = [](std::uint64_t part, std::uint64_t whole) {
      // An empty whole gives 0 instead of a division by zero; 50 of 200 pixels gives 25.
      return whole == 0 ? 0.0 : 100.0 * double(part) / double(whole);
    };
    // When moreColors is set the count is only a lower limit and is printed with "over" before it.
    // The casts are needed because %llu wants unsigned long long, which std::uint64_t is not on
    // every platform.
    std::fprintf(stderr,
                 "pirukado-cli gif: the frames hold %s%d colours, more than a GIF keeps: %llu "
                 "of the last frame's %llu pixels (%.2f %%) changed colour, %llu of %llu "
                 "(%.2f %%) over all images\n",
                 report.moreColors ? "over " : "", report.colors,
                 static_cast<unsigned long long>(report.changedInLast),
                 static_cast<unsigned long long>(report.pixelsInLast),
                 percent(report.changedInLast, report.pixelsInLast),
                 static_cast<unsigned long long>(report.changedInAll),
                 static_cast<unsigned long long>(report.pixelsInAll),
                 percent(report.changedInAll, report.pixelsInAll));
  }
  return 0;
}

const Command kGifCommand{
    "gif", "build the animated GIF of the whole score", {kHelp, kPictureOptionsHelp}, &RunGif};

}  // namespace pirukado::cli
