#include <cstdio>

#include "cli/cli_common.h"
#include "core/io/atomic_file.h"
#include "core/io/bmp.h"
#include "core/picture/contour.h"
#include "qt/picture_io.h"

namespace pirukado::cli {

namespace {

const char* const kContourHelp =
    "Usage: pirukado-cli contour PICTURE -o OUT.bmp [--white]\n"
    "Applies the mask contour filter to a BMP or JPEG picture and writes a 24-bit BMP:\n"
    "edges stand out against a flat mid-grey level; the outermost pixels keep their colours.\n\n"
    "Options:\n"
    "  -o OUT.bmp   the BMP file to write (required)\n"
    "  --white      use white instead of mid-grey as the flat level\n";

}  // namespace

int RunContour(std::vector<std::string> argv) {
  Args args(std::move(argv));
  if (args.PrintHelpIfAsked({kContourHelp})) return 0;
  const std::string output = args.Required("-o");
  const bool white = args.Flag("--white");
  const std::string input = args.Positionals(1)[0];
  args.Finish();

  const Image picture = ReadPictureFile(input);
  WriteBmpFile(output, ExtractMaskContours(picture, !white));
  return 0;
}

}  // namespace pirukado::cli
