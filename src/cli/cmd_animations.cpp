#include <string>
#include <vector>

#include "cli/cli_common.h"
#include "core/export/apng_writer.h"
#include "core/export/svg_animation.h"
#include "core/export/webp_animation.h"

namespace pirukado::cli {

namespace {

const char* const kPlaybackHelp =
    "  --reverse               reverse playback: the drawing comes apart step by step\n"
    "  --quiet                 no progress bar (one is shown when stderr is a terminal)\n"
    "\n"
    "Picture and overlay options:\n";

const char* const kWebpHelp =
    "Usage: pirukado-cli webp SCORE.pkd -o OUT.webp [options]\n"
    "Builds the animated WebP of the whole score: the frames of the GIF, each shown for the\n"
    "GIF's delay, looping forever. Lossless unless a quality is given. The file is written\n"
    "whole or not at all.\n"
    "\n"
    "  --quality Q             lossy frames at quality Q, 0 (smallest) to 100 (best)\n";

const char* const kApngHelp =
    "Usage: pirukado-cli apng SCORE.pkd -o OUT.png [options]\n"
    "Builds the animated PNG of the whole score: the frames of the GIF, lossless, each\n"
    "shown for the GIF's delay, looping forever. The file is written whole or not at all.\n"
    "\n";

const char* const kSvgHelp =
    "Usage: pirukado-cli svg SCORE.pkd -o OUT.svg [options]\n"
    "Builds an SVG of the whole score that draws itself: each action appears when its frame\n"
    "shows in the GIF, strokes grow along their length, flood fills are the outlines of the\n"
    "areas they take. It loops forever with CSS animations, no script; a frame of the GIF\n"
    "with a delay of 0 or 1 shows for 100 ms. The file is written whole or not at all.\n"
    "\n";

// The options every animation export shares with the gif command.
struct PlaybackArgs {
  std::string output;
  std::string input;
  bool quiet = false;
  Document doc;
};

// Reads -o, --reverse, --quiet and the picture options, then the score file; `more` reads
// the command's own options before the arguments are checked for leftovers.
template <class ReadMore>
PlaybackArgs ReadPlayback(Args& args, ReadMore more) {
  PlaybackArgs p;
  p.output = args.Required("-o");
  const bool reverse = args.Flag("--reverse");
  p.quiet = args.Flag("--quiet");
  const PictureOptions picture = ReadPictureOptions(args);
  more();
  p.input = args.Positionals(1)[0];
  args.Finish();
  p.doc = LoadDocument(p.input, picture);
  p.doc.view.reversePlay = reverse;
  return p;
}

// Runs the export with a progress bar on the terminal, or without one.
template <class Build>
void WithProgress(bool quiet, Build build) {
  if (!ShowsProgress(quiet)) {
    build(ExportProgress{});
    return;
  }
  ProgressBar bar;
  build(ExportProgress([&](int position, int maximum) { bar.Show("frames ", position, maximum); }));
}

}  // namespace

int RunWebp(std::vector<std::string> rawArgs) {
  Args args(std::move(rawArgs));
  if (args.PrintHelpIfAsked({kWebpHelp, kPlaybackHelp, kPictureOptionsHelp})) return 0;
  WebpOptions options;
  const PlaybackArgs p = ReadPlayback(args, [&] {
    if (auto q = args.Value("--quality")) options.lossyQuality = ParseInt(*q, 0, 100, "--quality");
  });
  WithProgress(p.quiet, [&](const ExportProgress& progress) {
    BuildWebp(p.output, p.doc, options, progress);
  });
  return 0;
}

int RunApng(std::vector<std::string> rawArgs) {
  Args args(std::move(rawArgs));
  if (args.PrintHelpIfAsked({kApngHelp, kPlaybackHelp, kPictureOptionsHelp})) return 0;
  const PlaybackArgs p = ReadPlayback(args, [] {});
  WithProgress(p.quiet,
               [&](const ExportProgress& progress) { BuildApng(p.output, p.doc, progress); });
  return 0;
}

int RunSvg(std::vector<std::string> rawArgs) {
  Args args(std::move(rawArgs));
  if (args.PrintHelpIfAsked({kSvgHelp, kPlaybackHelp, kPictureOptionsHelp})) return 0;
  const PlaybackArgs p = ReadPlayback(args, [] {});
  WithProgress(p.quiet, [&](const ExportProgress& progress) {
    BuildSvgAnimation(p.output, p.doc, progress);
  });
  return 0;
}

}  // namespace pirukado::cli
