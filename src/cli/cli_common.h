#pragma once

#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/export/shown_frames.h"
#include "core/io/score_file.h"
#include "core/render/renderer.h"
#include "core/score/document.h"

namespace pirukado::cli {

// Bad arguments or input: main prints "pirukado-cli: <message>" and exits with status 2.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A small option reader: flags and "--name value" options in any order, positionals kept.
// Finish() refuses anything left unread, so a typo never passes silently.
class Args {
 public:
  explicit Args(std::vector<std::string> args);

  bool Flag(const std::string& name);
  // Flag and Value refuse an option given twice: which one was meant cannot be known.
  std::optional<std::string> Value(const std::string& name);
  // An option with two spellings (-o, --output); both at once are refused.
  std::optional<std::string> Value(const std::string& name, const std::string& alias);
  std::string Required(const std::string& name);
  // Takes the remaining positionals; throws UsageError unless there are exactly `count`.
  std::vector<std::string> Positionals(std::size_t count);
  bool HelpRequested() const;
  // Prints the texts to stdout and returns true when --help or -h was given.
  bool PrintHelpIfAsked(const std::vector<const char*>& texts) const;
  void Finish();

 private:
  std::vector<std::string> args_;
  std::vector<bool> taken_;
};

// A word the user gave, as messages show it: in single quotes, with unprintable bytes
// escaped so that the message stays one line.
std::string Shown(const std::string& text);

Color ParseColor(const std::string& text);  // "#RRGGBB"
Point ParsePoint(const std::string& text);  // "X,Y"
int ParseInt(const std::string& text, int lo, int hi, const std::string& what);

// The picture and overlay options shared by render, gif and frames.
struct PictureOptions {
  std::optional<std::string> background;
  std::optional<std::string> penImage;
  bool penView = false;
  bool laser = false;
  Color laserColor = kBlack;
  Point laserOrigin{1, 1};
};
PictureOptions ReadPictureOptions(Args& args);
extern const char* const kPictureOptionsHelp;

// Writes a still picture in the format its name asks for: ".png" a PNG, ".jpg" or ".jpeg" a
// baseline JPEG of quality kStillJpegQuality, anything else a 24-bit BMP (any case).
constexpr int kStillJpegQuality = 90;
void WritePictureByName(const std::string& path, const Image& picture);
extern const char* const kStillFormatsHelp;

// Prints the note on what a score file's block left out, if anything, to stderr.
void PrintScoreFileNote(const ScoreFileNote& note);
// Reads a score file with its block and prints what was left out of it.
LoadedScoreFile ReadScoreFileAndSayWhatWasLeftOut(const std::string& scorePath);

// Loads the score file into a fresh document with the pictures and the song it stores,
// then applies the picture options: a background or pen picture given replaces the stored
// one (or the white picture of a plain score), and the view switches are set as given.
Document LoadDocument(const std::string& scorePath, const PictureOptions& options);

// A one-line bar redrawn in place on the terminal (stderr), ended with a newline.
class ProgressBar {
 public:
  void Show(const char* label, int position, int maximum);
  ~ProgressBar();

 private:
  const char* label_ = nullptr;
  int filled_ = -1;
};

// Whether a long command shows its progress bar: not with --quiet, nor when stderr is no
// terminal.
bool ShowsProgress(bool quiet);

struct PlaybackArgs {
  std::string output;
  std::string input;
  bool quiet = false;
  int pace = kDefaultZeroWaitPace;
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
  if (auto pace = args.Value("--pace")) p.pace = ParseInt(*pace, 1, 1000, "--pace");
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

// A batch command: its name and summary for the command list, the texts --help prints,
// and its body. main takes the arguments after the name and answers --help for every
// command alike; the body reads its own options and returns the exit status.
struct Command {
  const char* name;
  const char* summary;
  std::vector<const char*> help;
  int (*run)(Args& args);
};
extern const Command kInfoCommand;
extern const Command kRenderCommand;
extern const Command kGifCommand;
extern const Command kFramesCommand;
extern const Command kWebpCommand;
extern const Command kApngCommand;
extern const Command kSvgCommand;
extern const Command kEditCommand;
extern const Command kMetaCommand;
extern const Command kContourCommand;
extern const Command kSongCommand;
extern const Command kVideoCommand;
extern const Command kPageCommand;
extern const Command kImportCommand;

}  // namespace pirukado::cli
