/*
 * Runs the export commands webp, apng and svg, which turn a whole score into an endlessly looping
 * animation. Each handler gives ReadPlayback a callback that picks up the options only that
 * command has, and gets back the output, the document, the pace and the quiet flag. It then wraps
 * its builder in WithProgress, which supplies the progress object the builder is passed. The
 * Command constants at the end tie each name to its help texts and its handler.
 */
#include <string>
#include <vector>

#include "cli/cli_common.h"
#include "core/export/apng_writer.h"
#include "core/export/svg_animation.h"
#include "core/export/webp_animation.h"

namespace pirukado::cli {

namespace {

// Ends with a heading, so kPictureOptionsHelp has to come straight after it in each Command's list
// of help texts.
const char* const kPlaybackHelp =
    "  --pace H                hundredths of a second a step without a wait lasts\n"
    "                          (1..1000, default 10, as browsers play a GIF delay of 0)\n"
    "  --reverse               reverse playback: the drawing comes apart step by step\n"
    "  --quiet                 no progress bar (one is shown when stderr is a terminal)\n"
    "\n"
    "Picture and overlay options:\n";

const char* const kWebpHelp =
    "Usage: pirukado-cli webp SCORE.pkd -o OUT.webp [options]\n"
    "Builds the animated WebP of the whole score: the frames of the GIF, each shown from its\n"
    "step's start until the next change, looping forever. Lossless unless a quality is\n"
    "given. The file is written whole or not at all.\n"
    "\n"
    "  --quality Q             lossy frames at quality Q, 0 (smallest) to 100 (best).\n"
    "                          Lossy pays only over photographs: on drawings over a plain\n"
    "                          background lossless is the smaller file, often several\n"
    "                          times over, and keeps every colour.\n";

const char* const kApngHelp =
    "Usage: pirukado-cli apng SCORE.pkd -o OUT.png [options]\n"
    "Builds the animated PNG of the whole score: the frames of the GIF, lossless, each\n"
    "shown from its step's start until the next change, looping forever. Frames of 256\n"
    "colours or fewer are stored as palette indices. The file is written whole or not at\n"
    "all.\n"
    "\n"
    "  --strong                compress harder: a smaller file, in two to four times the\n"
    "                          time\n";

// The blank line at the end is needed because this command has no options of its own: its option
// list starts with kPlaybackHelp, while the webp and apng texts already end inside theirs.
const char* const kSvgHelp =
    "Usage: pirukado-cli svg SCORE.pkd -o OUT.svg [options]\n"
    "Builds an SVG of the whole score that draws itself: each action appears when its frame\n"
    "shows in the GIF, strokes grow along their length, flood fills are the outlines of the\n"
    "areas they take. It loops forever with CSS animations, no script, each step starting\n"
    "when the waits before it (and the pace for steps without one) say. The file is\n"
    "written whole or not at all.\n"
    "\n";

// The options every animation export shares with the gif command.
}  // namespace

int RunWebp(Args& args) {
  WebpOptions options;
  // The lambda writes into options by reference, so options has to be declared first. Without
  // --quality the field keeps the default that WebpOptions gives it.
  const PlaybackArgs p = ReadPlayback(args, [&] {
    if (auto q = args.Value("--quality")) options.lossyQuality = ParseInt(*q, 0, 100, "--quality");
  });
  // The pace is part of what ReadPlayback returns, so it can be copied only here and not inside
  // the lambda.
  options.zeroWaitPace = p.pace;
  WithProgress(p.quiet, [&](const ExportProgress& progress) {
    BuildWebp(p.output, p.doc, options, progress);
  });
  return 0;
}

int RunApng(Args& args) {
  ApngOptions options;
  const PlaybackArgs p = ReadPlayback(args, [&] { options.strongDeflate = args.Flag("--strong"); });
  options.zeroWaitPace = p.pace;
  WithProgress(p.quiet, [&](const ExportProgress& progress) {
    BuildApng(p.output, p.doc, options, progress);
  });
  return 0;
}

int RunSvg(Args& args) {
  // The callback is empty because svg adds nothing to the shared options. With no options struct
  // to fill, the pace goes to the builder as an argument.
  const PlaybackArgs p = ReadPlayback(args, [] {});
  WithProgress(p.quiet, [&](const ExportProgress& progress) {
    BuildSvgAnimation(p.output, p.doc, progress, p.pace);
  });
  return 0;
}

const Command kWebpCommand{"webp",
                           "build the animated WebP of the whole score",
                           {kWebpHelp, kPlaybackHelp, kPictureOptionsHelp},
                           &RunWebp};

const Command kApngCommand{"apng",
                           "build the animated PNG of the whole score",
                           {kApngHelp, kPlaybackHelp, kPictureOptionsHelp},
                           &RunApng};

const Command kSvgCommand{"svg",
                          "build an SVG of the whole score that draws itself",
                          {kSvgHelp, kPlaybackHelp, kPictureOptionsHelp},
                          &RunSvg};

}  // namespace pirukado::cli
