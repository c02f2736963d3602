/*
 * Draws a score up to a chosen track and frame and writes the result as one still picture. The
 * arguments give the limits as indices from 0, LoadDocument brings the score with its background,
 * and DrawScore paints on that background before the file is written.
 */
#include <cstdio>

#include "cli/cli_common.h"
#include "core/render/canvas.h"
#include "core/render/renderer.h"
#include "core/render/still.h"

namespace pirukado::cli {

namespace {

const char* const kRenderHelp =
    "Usage: pirukado-cli render SCORE.pkd -o OUT.bmp|OUT.png|OUT.jpg [options]\n"
    "Draws tracks 1..T, frames 1..F of the score over the background picture the score file\n"
    "stores (a white picture of the score's size for a plain score, or --background) and\n"
    "writes it as a picture, whole or not at all. Tracks and frames are counted from 1, as\n"
    "the window shows them.\n\n"
    "Options:\n"
    "  -o OUT                  the picture to write (required)\n"
    "  --track T               last track drawn, 1..5 (default 5)\n"
    "  --frame F               last frame drawn, 1..500 (default 500)\n"
    "  --outline               leave fills out, draw outlines only\n";

}  // namespace

int RunRender(Args& args) {
  const std::string output = args.Required("-o");
  // The defaults are the last indices, so the whole score is drawn when neither limit is given.
  int lastTrack = kTrackCount - 1;
  int lastFrame = kLastFrame;
  // Typed as the window counts them, from 1.
  if (auto t = args.Value("--track")) lastTrack = ParseInt(*t, 1, kTrackCount, "--track") - 1;
  // The range is checked on the typed number and one is taken off after it, so --frame 1 gives
  // index 0.
  if (auto f = args.Value("--frame")) lastFrame = ParseInt(*f, 1, kFrameCount, "--frame") - 1;
  const bool outline = args.Flag("--outline");
  const PictureOptions options = ReadPictureOptions(args);
  const std::string scorePath = args.Positionals(1)[0];
  args.Finish();

  Document doc = LoadDocument(scorePath, options);
  // The background is drawn on in place: no second picture of its size.
  Image picture = std::move(doc.background);
  Canvas canvas(picture);
  // The background has been moved out of doc by now, so nothing from here on may read
  // doc.background; the score and the overlays are still taken from doc.
  DrawScore(doc.score, lastTrack, lastFrame, canvas, outline, OverlaysOf(doc));
  WritePictureByName(output, picture);
  return 0;
}

const Command kRenderCommand{"render",
                             "draw the score up to a cell into a BMP, PNG or JPEG",
                             {kRenderHelp, kPictureOptionsHelp, "\n", kStillFormatsHelp},
                             &RunRender};

}  // namespace pirukado::cli
