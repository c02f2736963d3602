#include <QCoreApplication>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "cli/cli_common.h"
#include "core/common/error.h"
#include "core/io/atomic_file.h"

namespace {

using pirukado::cli::Command;

// The commands in the order the usage lists them.
const Command* const kCommands[] = {
    &pirukado::cli::kInfoCommand,   &pirukado::cli::kRenderCommand, &pirukado::cli::kGifCommand,
    &pirukado::cli::kFramesCommand, &pirukado::cli::kWebpCommand,   &pirukado::cli::kApngCommand,
    &pirukado::cli::kSvgCommand,    &pirukado::cli::kVideoCommand,  &pirukado::cli::kPageCommand,
    &pirukado::cli::kEditCommand,   &pirukado::cli::kMetaCommand,   &pirukado::cli::kContourCommand,
    &pirukado::cli::kSongCommand,   &pirukado::cli::kImportCommand,
};

// Qt's own warnings (a plug-in's complaint, a palette index out of range) are noise to a
// user of the tool: the picture reader turns the ones that mean damage into its error,
// and the rest are dropped. Only a fatal message, after which Qt ends the process, is shown.
void QuietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (type == QtFatalMsg) {
    std::fprintf(stderr, "pirukado-cli: %s\n", text.toLocal8Bit().constData());
  }
}

void PrintVersion() {
  std::fputs("pirukado-cli " PIRUKADO_VERSION
             "\n"
             "Copyright (C) 2026 The Pirukado developers\n"
             "License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
             "This is free software: you are free to change and redistribute it.\n"
             "There is NO WARRANTY, to the extent permitted by law.\n",
             stdout);
}

void PrintUsage(std::FILE* out) {
  std::fprintf(out,
               "Usage: pirukado-cli COMMAND [ARGS...]\n"
               "Renders and exports pirukado score files without opening a window.\n\n"
               "Commands:\n");
  for (const Command* c : kCommands) std::fprintf(out, "  %-8s %s\n", c->name, c->summary);
  std::fprintf(out,
               "\nTracks and frames are counted from 1, as the window shows them.\n"
               "Run 'pirukado-cli COMMAND --help' for the options of a command, and\n"
               "'pirukado-cli --version' for the version and the licence.\n");
}

}  // namespace

int main(int argc, char** argv) {
  qInstallMessageHandler(&QuietQtMessages);
  pirukado::RemoveTemporariesOnInterrupt("pirukado-cli");
  // No command replaces a file it read (the score, a background, a pen picture), however
  // the output is named or linked: the file layer refuses the write itself.
  pirukado::RefuseWritingOverInputs();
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
  if (name == "--version") {
    PrintVersion();
    return 0;
  }
  for (const Command* c : kCommands) {
    if (name != c->name) continue;
    try {
      // The opening every command shares: its arguments taken, --help answered.
      pirukado::cli::Args args(std::vector<std::string>(argv + 2, argv + argc));
      if (args.PrintHelpIfAsked(c->help)) return 0;
      return c->run(args);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "pirukado-cli %s: %s\n", c->name, e.what());
      return 2;
    }
  }
  std::fprintf(stderr, "pirukado-cli: unknown command %s (try --help)\n",
               pirukado::cli::Shown(name).c_str());
  return 2;
}
