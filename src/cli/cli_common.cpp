/*
 * Shared groundwork of the batch commands: reading arguments, parsing values, loading a score and
 * writing stills. Args marks each word it hands out in taken_, so a command reads its options
 * first, then its positionals, and calls Finish last to refuse what is left. Bad words end in a
 * UsageError, whose text quotes them through Shown. LoadDocument joins the parsed picture options
 * with the score file's own contents. Notes and progress go to stderr, help to stdout.
 */
#include "cli/cli_common.h"

#include <unistd.h>

#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "core/common/error.h"
#include "core/export/png_encoder.h"
#include "core/io/atomic_file.h"
#include "core/io/bmp.h"
#include "core/io/score_file.h"
#include "qt/picture_io.h"

namespace pirukado::cli {

std::string Shown(const std::string& text) {
  std::string shown = QuotedName(text);
  // Overwrites the first and last characters of QuotedName's result, which must therefore be its
  // quotes and not part of the text.
  shown.front() = '\'';
  shown.back() = '\'';
  return shown;
}

Args::Args(std::vector<std::string> args) : args_(std::move(args)), taken_(args_.size(), false) {}

// Scans to the end even after a match, because a second copy has to be found to be refused.
bool Args::Flag(const std::string& name) {
  bool found = false;
  for (std::size_t i = 0; i < args_.size(); ++i) {
    if (!taken_[i] && args_[i] == name) {
      if (found) throw UsageError(name + " is given more than once");
      taken_[i] = true;
      found = true;
    }
  }
  return found;
}

std::optional<std::string> Args::Value(const std::string& name) {
  std::optional<std::string> value;
  for (std::size_t i = 0; i < args_.size(); ++i) {
    if (taken_[i] || args_[i] != name) continue;
    // The next word is the value whatever it looks like, even with a leading dash, so negative
    // numbers and points such as -5,3 work.
    if (i + 1 >= args_.size()) throw UsageError(name + " needs a value");
    // Which of two values was meant cannot be known; neither is taken silently.
    if (value) throw UsageError(name + " is given more than once");
    // Marks name and value together; otherwise Positionals would count the value as a file.
    taken_[i] = taken_[i + 1] = true;
    value = args_[i + 1];
    ++i;
  }
  return value;
}

std::optional<std::string> Args::Value(const std::string& name, const std::string& alias) {
  std::optional<std::string> value = Value(name);
  // Both spellings are read before either is judged, so each is marked as taken and a clash
  // between them is noticed.
  std::optional<std::string> other = Value(alias);
  if (value && other) throw UsageError(name + " and " + alias + " are the same option; give one");
  return value ? value : other;
}

std::string Args::Required(const std::string& name) {
  auto value = Value(name);
  if (!value) throw UsageError(name + " is required");
  return *value;
}

// Call this after all options have been read: in "-o out.gif song.pkd" an unread -o would leave
// out.gif looking like a second file.
std::vector<std::string> Args::Positionals(std::size_t count) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < args_.size(); ++i) {
    if (taken_[i]) continue;
    // Words with a leading dash stay unmarked, so Finish can report them as unknown. A lone "-" is
    // taken as a positional.
    if (args_[i].size() > 1 && args_[i][0] == '-') continue;
    taken_[i] = true;
    out.push_back(args_[i]);
  }
  if (out.size() != count) {
    throw UsageError("expected " + std::to_string(count) + " file argument" +
                     (count == 1 ? "" : "s") + ", got " + std::to_string(out.size()));
  }
  return out;
}

bool Args::HelpRequested() const {
  // Looks at every word whether taken or not, so the answer does not depend on what was read
  // before.
  for (const auto& a : args_) {
    if (a == "--help" || a == "-h") return true;
  }
  return false;
}

bool Args::PrintHelpIfAsked(const std::vector<const char*>& texts) const {
  if (!HelpRequested()) return false;
  for (const char* text : texts) std::fputs(text, stdout);
  return true;
}

void Args::Finish() {
  for (std::size_t i = 0; i < args_.size(); ++i) {
    if (!taken_[i]) throw UsageError("unknown argument " + Shown(args_[i]));
  }
}

Color ParseColor(const std::string& text) {
  if (text.size() != 7 || text[0] != '#') {
    throw UsageError("colour " + Shown(text) + " is not of the form #RRGGBB");
  }
  unsigned value = 0;
  auto [end, ec] = std::from_chars(text.data() + 1, text.data() + 7, value, 16);
  // from_chars stops at the first character that is no hex digit, so "#12G456" parses without an
  // error code; only the end check catches it.
  if (ec != std::errc() || end != text.data() + 7) {
    throw UsageError("colour " + Shown(text) + " is not of the form #RRGGBB");
  }
  // The casts keep the low 8 bits of each shift: #FF8040 gives 0xFF, 0x80 and 0x40.
  return RGB(std::uint8_t(value >> 16), std::uint8_t(value >> 8), std::uint8_t(value));
}

int ParseInt(const std::string& text, int lo, int hi, const std::string& what) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Refuses empty text, trailing characters such as "12x" and numbers too large for int, besides
  // those outside lo to hi. from_chars skips no spaces and takes no plus sign.
  if (ec != std::errc() || end != text.data() + text.size() || value < lo || value > hi) {
    throw UsageError(what + " must be a whole number from " + std::to_string(lo) + " to " +
                     std::to_string(hi) + ", not " + Shown(text));
  }
  return value;
}

Point ParsePoint(const std::string& text) {
  auto comma = text.find(',');
  if (comma == std::string::npos)
    throw UsageError("point " + Shown(text) + " is not of the form X,Y");
  // The range is symmetric, leaving out the lowest int, so a parsed coordinate can be negated
  // without overflow.
  constexpr int kMax = 2147483647;
  // Splits at the first comma only; "3,4,5" hands "4,5" to ParseInt, which refuses it.
  return Point{ParseInt(text.substr(0, comma), -kMax, kMax, "X"),
               ParseInt(text.substr(comma + 1), -kMax, kMax, "Y")};
}

void ProgressBar::Show(const char* label, int position, int maximum) {
  const int width = 40;
  // Integer division rounds down: 25 of 200 fills 25 * 40 / 200 = 5 cells. A maximum of 0 shows a
  // full bar instead of dividing by zero.
  const int filled = maximum > 0 ? position * width / maximum : width;
  // Redraws only when a cell or the label changes, so the printed count can lag behind. Labels are
  // compared by address and the pointer is kept, so pass a string that outlives the bar.
  if (label == label_ && filled == filled_) return;
  label_ = label;
  filled_ = filled;
  std::string bar(std::size_t(filled), '#');
  bar.resize(width, '.');
  std::fprintf(stderr, "\r%s [%s] %3d/%d", label, bar.c_str(), position, maximum);
  std::fflush(stderr);
}

ProgressBar::~ProgressBar() {
  // No newline is printed when Show was never called.
  if (label_ != nullptr) std::fputc('\n', stderr);
}

bool ShowsProgress(bool quiet) {
  return !quiet && ::isatty(STDERR_FILENO);
}

const char* const kPictureOptionsHelp =
    "  --background PICTURE    draw over this picture instead of the one the score file\n"
    "                          stores (white for a plain score): BMP, JPEG, PNG, GIF,\n"
    "                          WebP, TIFF or any format Qt reads, by its content\n"
    "  --pen-image PICTURE     pen picture instead of the stored one, any such format (its\n"
    "                          pixel (0, 0) colour is transparent)\n"
    "  --pen-view              draw the pen picture at the pen position\n"
    "  --laser                 draw the laser line to the pen position\n"
    "  --laser-color '#RRGGBB' laser colour (default #000000)\n"
    "  --laser-origin X,Y      where the laser line starts (default 1,1)\n";

const char* const kStillFormatsHelp =
    "The output's name chooses its format: .png a PNG, .jpg or .jpeg a JPEG of quality 90,\n"
    "anything else a 24-bit BMP.\n";

PictureOptions ReadPictureOptions(Args& args) {
  PictureOptions o;
  o.background = args.Value("--background");
  o.penImage = args.Value("--pen-image");
  o.penView = args.Flag("--pen-view");
  o.laser = args.Flag("--laser");
  if (auto c = args.Value("--laser-color")) o.laserColor = ParseColor(*c);
  if (auto p = args.Value("--laser-origin")) o.laserOrigin = ParsePoint(*p);
  return o;
}

bool HasExtension(const std::string& path, const char* extension) {
  const std::string name = std::filesystem::path(path).filename().string();
  const std::size_t n = std::strlen(extension);
  // The name must be longer than the extension, so a file called just ".png" does not match and
  // would be written as a BMP.
  if (name.size() <= n) return false;
  for (std::size_t i = 0; i < n; ++i) {
    // Only the name is lowered, so pass the extension in lower case. The cast matters because
    // tolower is undefined for negative char values.
    if (std::tolower(static_cast<unsigned char>(name[name.size() - n + i])) != extension[i]) {
      return false;
    }
  }
  return true;
}

void WritePictureByName(const std::string& path, const Image& picture) {
  if (HasExtension(path, ".png")) {
    WriteFileAtomically(path, EncodePng(picture));
  } else if (HasExtension(path, ".jpg") || HasExtension(path, ".jpeg")) {
    WriteJpegFile(path, picture, kStillJpegQuality);
  } else {
    WriteBmpFile(path, picture);
  }
}

void PrintScoreFileNote(const ScoreFileNote& note) {
  if (note.Any()) std::fprintf(stderr, "pirukado-cli: %s\n", EnglishText(note).c_str());
}

LoadedScoreFile ReadScoreFileAndSayWhatWasLeftOut(const std::string& scorePath) {
  LoadedScoreFile loaded = ReadScoreFileWithExtras(scorePath);
  PrintScoreFileNote(loaded.note);
  return loaded;
}

Document LoadDocument(const std::string& scorePath, const PictureOptions& options) {
  Document doc;
  LoadedScoreFile loaded = ReadScoreFileAndSayWhatWasLeftOut(scorePath);
  // A picture given on the command line takes the place of the stored one; the white
  // picture of a plain score is made only when there is neither.
  if (options.background) {
    // The replacements go into the loaded extras before PutLoadedScore consumes them by move;
    // afterwards loaded must not be read.
    loaded.extras.background = ReadAnyPictureFile(*options.background);
  }
  if (options.penImage) loaded.extras.penPicture = ReadAnyPictureFile(*options.penImage);
  PutLoadedScore(std::move(loaded), doc);
  // Set after the score is in place, so the command line's switches have the last word.
  doc.view.penView = options.penView;
  doc.view.laserView = options.laser;
  doc.view.laserColor = options.laserColor;
  doc.view.laserOrigin = options.laserOrigin;
  return doc;
}

}  // namespace pirukado::cli
