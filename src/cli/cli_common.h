#pragma once

#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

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
  bool PrintHelpIfAsked(std::initializer_list<const char*> texts) const;
  void Finish();

 private:
  std::vector<std::string> args_;
  std::vector<bool> taken_;
};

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

// Refuses (Error SameFileAsInput) an output that is the score or a picture read.
void CheckOutputIsNoInput(const std::string& output, const std::string& input,
                          const PictureOptions& options = {});

// Loads the score file into a fresh document, then applies the picture options: the
// background replaces the white picture of the score's size, the pen picture and the
// view switches are set as given.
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

// Subcommands: each takes the arguments after its name and returns the exit status.
int RunInfo(std::vector<std::string> args);
int RunRender(std::vector<std::string> args);
int RunGif(std::vector<std::string> args);
int RunFrames(std::vector<std::string> args);
int RunWebp(std::vector<std::string> args);
int RunApng(std::vector<std::string> args);
int RunSvg(std::vector<std::string> args);
int RunEdit(std::vector<std::string> args);
int RunMeta(std::vector<std::string> args);
int RunContour(std::vector<std::string> args);
int RunImport(std::vector<std::string> args);

}  // namespace pirukado::cli
