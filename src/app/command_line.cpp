#include "app/command_line.h"

namespace pirukado {

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine line;
  bool help = false, version = false, filesOnly = false;
  for (const std::string& arg : args) {
    if (filesOnly || arg == "-" || !arg.starts_with("-")) {
      line.files.push_back(arg);
    } else if (arg == "--") {
      filesOnly = true;
    } else if (arg == "--help" || arg == "-h") {
      help = true;
    } else if (arg == "--version") {
      version = true;
    } else if (line.problem.empty()) {
      line.problem = "unknown option '" + arg + "'";
    }
  }
  if (help) {
    line.action = CommandLine::Action::ShowHelp;
  } else if (version) {
    line.action = CommandLine::Action::ShowVersion;
  } else if (!line.problem.empty()) {
    line.action = CommandLine::Action::Refuse;
  }
  return line;
}

std::string UsageText() {
  return "Usage: pirukado [FILE...]\n"
         "Makes drawing-song animations: draw over a picture, record every stroke into a\n"
         "score and export the drawing as an animated GIF.\n"
         "\n"
         "Each FILE is opened in turn, as the menu commands open them: a score file (one\n"
         "that starts with the score signature, usually *.pkd) as the score, any other file\n"
         "as the background picture (BMP or JPEG).\n"
         "\n"
         "Options:\n"
         "  -h, --help     show this help and exit\n"
         "  --version      show the version and exit\n"
         "  --             take every later argument as a file\n"
         "\n"
         "Qt's own options (-platform, -style, ...) are taken as well.\n";
}

std::string VersionText() {
  return "pirukado " PIRUKADO_VERSION "\n";
}

}  // namespace pirukado
