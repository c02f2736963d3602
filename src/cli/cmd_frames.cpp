#include <QBuffer>
#include <QImageWriter>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/cli_common.h"
#include "core/common/error.h"
#include "core/gif/step_pictures.h"
#include "core/io/atomic_file.h"
#include "qt/picture_io.h"

namespace pirukado::cli {

namespace {

const char* const kHelp =
    "Usage: pirukado-cli frames SCORE.pkd -o DIR [--reverse] [options]\n"
    "Writes the picture of every step 0 .. the last used frame as DIR/frame_000.png,\n"
    "frame_001.png, ...: exactly what the GIF's step shows before colour reduction, for\n"
    "video editors and for comparing with other encoders. DIR is created if missing.\n"
    "\n"
    "  --reverse               reverse playback: the drawing comes apart step by step\n"
    "\n"
    "Picture and overlay options:\n";

std::vector<std::uint8_t> EncodePng(const Image& picture) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "png");
  if (!writer.write(ToQImage(picture))) {
    throw Error("Cannot encode a PNG picture: " + writer.errorString().toStdString());
  }
  return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

}  // namespace

int RunFrames(std::vector<std::string> rawArgs) {
  Args args(std::move(rawArgs));
  if (args.PrintHelpIfAsked({kHelp, kPictureOptionsHelp})) return 0;
  const std::string output = args.Required("-o");
  const bool reverse = args.Flag("--reverse");
  const PictureOptions picture = ReadPictureOptions(args);
  const std::string input = args.Positionals(1)[0];
  args.Finish();

  const Document doc = LoadDocument(input, picture);
  std::error_code error;
  std::filesystem::create_directories(output, error);
  if (error || !std::filesystem::is_directory(output)) {
    throw Error("Cannot create the folder \"" + output + "\": " + error.message());
  }
  StepVisitor visitor;
  visitor.picture = [&](int step, const Image& shown) {
    char name[32];
    std::snprintf(name, sizeof name, "frame_%03d.png", step);
    WriteFileAtomically((std::filesystem::path(output) / name).string(), EncodePng(shown));
  };
  ForEachStep(doc, reverse, visitor);
  return 0;
}

}  // namespace pirukado::cli
