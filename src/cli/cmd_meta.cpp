/*
 * Turns a score file into a vector metafile. RunMeta takes all its arguments first, then reads the
 * score and hands its cells, its size and the options to ExportMetafile. A wrong argument throws
 * before the score is read, and main turns that into a message and exit status 2.
 */
#include <cstdio>

#include "cli/cli_common.h"
#include "core/io/score_file.h"
#include "core/metafile/vector_renderer.h"

namespace pirukado::cli {

namespace {

const char* const kMetaHelp =
    "Usage: pirukado-cli meta SCORE.pkd -o OUT.emf|OUT.wmf [--fills]\n"
    "                         [--background-fill '#RRGGBB']\n"
    "Exports the whole score as a vector picture of the score's picture size: every\n"
    "continuous stroke is one polyline or one Bezier chain. A name whose last extension is\n"
    ".wmf (any case) gives a placeable Windows metafile, anything else an enhanced metafile;\n"
    "a name holding \".wmf\" anywhere is drawn at ten times the size.\n\n"
    "Options:\n"
    "  -o, --output FILE          the metafile to write (required)\n"
    "  --fills                    draw the flood fills too\n"
    "  --background-fill '#RRGGBB' first paint the whole picture in this colour\n";

}  // namespace

int RunMeta(Args& args) {
  const std::optional<std::string> output = args.Value("-o", "--output");
  if (!output) throw UsageError("-o OUT.emf|OUT.wmf is required");
  MetafileOptions options;
  options.floodFills = args.Flag("--fills");
  // Without the option backgroundFill is left as MetafileOptions sets it.
  if (auto color = args.Value("--background-fill")) options.backgroundFill = ParseColor(*color);
  const std::string scorePath = args.Positionals(1)[0];
  args.Finish();
  // A missing -o was refused above, but -o "" does give a value and gets this far, so the empty
  // name needs its own test.
  if (output->empty()) throw UsageError("the output file name is empty");

  // Only the size of the picture is needed: none is made.
  const ScoreFileContent content = ReadScoreFile(scorePath);
  ExportMetafile(content.score, content.width, content.height, *output, options);
  return 0;
}

const Command kMetaCommand{
    "meta", "export the score as an EMF or WMF metafile", {kMetaHelp}, &RunMeta};

}  // namespace pirukado::cli
