#include <QCoreApplication>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "cli/cli_common.h"
#include "core/common/error.h"
#include "core/io/atomic_file.h"

namespace {

struct Command {
  const char* name;
  int (*run)(std::vector<std::string>);
  const char* summary;
};

const Command kCommands[] = {
    {"info", pirukado::cli::RunInfo, "print the picture size and what the score holds"},
    {"render", pirukado::cli::RunRender, "draw the score up to a cell into a 24-bit BMP"},
    {"gif", pirukado::cli::RunGif, "build the animated GIF of the whole score"},
    {"frames", pirukado::cli::RunFrames, "write every step of the animation as PNG files"},
    {"webp", pirukado::cli::RunWebp, "build the animated WebP of the whole score"},
    {"apng", pirukado::cli::RunApng, "build the animated PNG of the whole score"},
    {"svg", pirukado::cli::RunSvg, "build an SVG of the whole score that draws itself"},
    {"edit", pirukado::cli::RunEdit, "flip, rotate, scale or re-time a score file"},
    {"meta", pirukado::cli::RunMeta, "export the score as an EMF or WMF metafile"},
    {"contour", pirukado::cli::RunContour, "apply the mask contour filter to a picture"},
    {"import", pirukado::cli::RunImport,
     "turn an SVG drawing or a scanned line drawing into a score"},
};

// Qt's own warnings (a plug-in's complaint, a palette index out of range) are noise to a
// user of the tool: the picture reader turns the ones that mean damage into its error,
// and the rest are dropped. Only a fatal message, after which Qt ends the process, is shown.
void QuietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (type == QtFatalMsg) {
    std::fprintf(stderr, "pirukado-cli: %s\n", text.toLocal8Bit().constData());
  }
}

void PrintUsage(std::FILE* out) {
  std::fprintf(out,
               "Usage: pirukado-cli COMMAND [ARGS...]\n"
               "Renders and exports pirukado score files without opening a window.\n\n"
               "Commands:\n");
  for (const Command& c : kCommands) std::fprintf(out, "  %-8s %s\n", c.name, c.summary);
  std::fprintf(out, "\nRun 'pirukado-cli COMMAND --help' for the options of a command.\n");
}

}  // namespace

int main(int argc, char** argv) {
  qInstallMessageHandler(&QuietQtMessages);
  pirukado::RemoveTemporariesOnInterrupt("pirukado-cli");
  QCoreApplication app(argc, argv);  // picture plug-ins (JPEG) load through it
  if (argc < 2) {
    PrintUsage(stderr);
    return 2;
  }
  std::string name = argv[1];
  if (name == "--help" || name == "-h" || name == "help") {
    PrintUsage(stdout);
    return 0;
  }
  std::vector<std::string> args(argv + 2, argv + argc);
  for (const Command& c : kCommands) {
    if (name != c.name) continue;
    try {
      return c.run(std::move(args));
    } catch (const pirukado::cli::UsageError& e) {
      std::fprintf(stderr, "pirukado-cli %s: %s\n", c.name, e.what());
      return 2;
    } catch (const std::exception& e) {
      std::fprintf(stderr, "pirukado-cli %s: %s\n", c.name, e.what());
      return 2;
    }
  }
  std::fprintf(stderr, "pirukado-cli: unknown command '%s' (try --help)\n", name.c_str());
  return 2;
}
