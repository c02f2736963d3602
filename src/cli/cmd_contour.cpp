/*
 * Reads one picture, runs the mask contour filter over it and writes the result under the name
 * given with -o. The arguments are all taken before the picture is opened.
 */
#include <cstdio>

#include "cli/cli_common.h"
#include "core/picture/contour.h"
#include "qt/picture_io.h"

namespace pirukado::cli {

namespace {

const char* const kContourHelp =
    "Usage: pirukado-cli contour PICTURE -o OUT.bmp|OUT.png|OUT.jpg [--white]\n"
    "Applies the mask contour filter to a picture (BMP, JPEG, PNG, GIF, WebP, TIFF or any\n"
    "format Qt reads, by its content) and writes the result: edges stand out against a\n"
    "flat mid-grey level; the outermost pixels keep their colours.\n\n"
    "Options:\n"
    "  -o OUT       the picture to write (required)\n"
    "  --white      use white instead of mid-grey as the flat level\n\n";

}  // namespace

int RunContour(Args& args) {
  const std::string output = args.Required("-o");
  const bool white = args.Flag("--white");
  const std::string input = args.Positionals(1)[0];
  args.Finish();

  const Image picture = ReadAnyPictureFile(input);
  // The flag goes in negated: without --white the second argument is true, which stands for the
  // mid-grey level that the help describes as the normal one.
  WritePictureByName(output, ExtractMaskContours(picture, !white));
  return 0;
}

const Command kContourCommand{"contour",
                              "apply the mask contour filter to a picture",
                              {kContourHelp, kStillFormatsHelp},
                              &RunContour};

}  // namespace pirukado::cli
