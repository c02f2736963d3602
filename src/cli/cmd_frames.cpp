#include <QBuffer>
#include <QImageWriter>
#include <algorithm>
#include <bit>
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
    "Writes the picture of every step, frame 1 to the last used frame, as\n"
    "DIR/frame_001.png, frame_002.png, ... (numbered from 1, as the window counts frames):\n"
    "exactly what the GIF's step shows before colour reduction, for video editors and for\n"
    "comparing with other encoders. DIR appears only when every frame is written, made as\n"
    "the umask says; an existing DIR is replaced only when it holds nothing but\n"
    "frame_NNN.png files.\n"
    "\n"
    "  --reverse               reverse playback: the drawing comes apart step by step\n"
    "\n"
    "Picture and overlay options:\n";

std::vector<std::uint8_t> EncodePng(const Image& picture) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "png");
  // A view of the picture's own pixels, not a copy: a 0x00BBGGRR word is the bytes R, G,
  // B, X in memory on this machine, which is Qt's RGBX8888.
  static_assert(std::endian::native == std::endian::little);
  const QImage view(reinterpret_cast<const uchar*>(picture.Row(0)), picture.Width(),
                    picture.Height(), qsizetype(picture.Width()) * 4, QImage::Format_RGBX8888);
  if (!writer.write(view)) {
    ErrorInfo info;
    info.kind = ErrorKind::CannotEncodePicture;
    info.format = FileFormat::Png;
    info.detail = writer.errorString().toStdString();
    throw Error(std::move(info));
  }
  return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

// The files an earlier run leaves, which a new run may replace.
bool IsFrameFileName(const std::string& name) {
  return name.size() >= 13 && name.starts_with("frame_") && name.ends_with(".png") &&
         std::all_of(name.begin() + 6, name.end() - 4, [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

int RunFrames(Args& args) {
  const std::string output = args.Required("-o");
  const bool reverse = args.Flag("--reverse");
  const PictureOptions picture = ReadPictureOptions(args);
  const std::string input = args.Positionals(1)[0];
  args.Finish();

  const Document doc = LoadDocument(input, picture);
  // The frames go into a folder beside the output that takes its name only when every
  // frame is written: a failure or an interrupt leaves no half set behind.
  TemporaryFolder folder(output, &IsFrameFileName);
  StepVisitor visitor;
  visitor.picture = [&](int step, const Image& shown) {
    char name[32];
    // Numbered as the window's grid counts frames, from 1.
    std::snprintf(name, sizeof name, "frame_%03d.png", step + 1);
    WriteFileAtomically((std::filesystem::path(folder.Path()) / name).string(), EncodePng(shown));
  };
  ForEachStep(doc, reverse, visitor);
  folder.Commit();
  return 0;
}

const Command kFramesCommand{"frames",
                             "write every step of the animation as PNG files",
                             {kHelp, kPictureOptionsHelp},
                             &RunFrames};

}  // namespace pirukado::cli
