/*
 * Turns the arguments into a file list, a language and one action, without printing or exiting
 * itself. The program's main parses twice: before Qt starts, acting only on help and version, and
 * again after QApplication has removed its own options, when a refusal counts. The usage and
 * version texts are returned for main to print.
 */
#include "app/command_line.h"

namespace pirukado {

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine line;
  bool help = false, version = false, filesOnly = false;
  // Keeps only the first problem and lets the scan go on, so a --help further along is still
  // found.
  auto refuse = [&](const std::string& problem) {
    if (line.problem.empty()) line.problem = problem;
  };
  auto takeLanguage = [&](const std::string& value) {
    if (value == "ja" || value == "en") {
      line.language = value;
    } else {
      refuse("--lang takes ja or en, not '" + value + "'");
    }
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // After "--" even a word with a leading dash is a file. A lone "-" and an empty argument count
    // as files anywhere.
    if (filesOnly || arg == "-" || !arg.starts_with("-")) {
      line.files.push_back(arg);
    } else if (arg == "--lang") {
      if (i + 1 < args.size()) {
        // Steps over the value so that it is not read again as a file. In "--lang --help" the
        // second word is therefore taken as the language and refused.
        takeLanguage(args[++i]);
      } else {
        refuse("--lang needs ja or en");
      }
    } else if (arg.starts_with("--lang=")) {
      // "--lang=" has 7 characters, so "--lang=ja" leaves "ja"; nothing after the sign leaves an
      // empty value, which is refused.
      takeLanguage(arg.substr(7));
    } else if (arg == "--") {
      filesOnly = true;
    } else if (arg == "--help" || arg == "-h") {
      help = true;
    } else if (arg == "--version") {
      version = true;
    } else {
      refuse("unknown option '" + arg + "'");
    }
  }
  // Help is tested before version, so it wins when both are given. With no help, version or
  // problem the action stays Run.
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
         "score, play it back, and export the drawing as an animated GIF, WebP or PNG, an\n"
         "SVG that draws itself, PNG, JPEG or BMP stills and EMF or WMF metafiles.\n"
         "\n"
         "Each FILE is opened in turn, as the menu commands open them: a score file (one\n"
         "that starts with the score signature, usually *.pkd) as the score, any other file\n"
         "as the background picture (any picture Qt reads: PNG, JPEG, BMP, GIF, WebP, ...).\n"
         "\n"
         "Options:\n"
         "  -h, --help     show this help and exit\n"
         "  --version      show the version and the licence, and exit\n"
         "  --lang ja|en   the interface's language: Japanese or English (without it, the\n"
         "                 one chosen in the Options menu, else the system's: Japanese for\n"
         "                 a Japanese locale, English otherwise)\n"
         "  --             take every later argument as a file\n"
         "\n"
         "Qt's own options (-platform, -style, ...) are taken as well.\n";
}

std::string VersionText() {
  return "pirukado " PIRUKADO_VERSION
         "\n"
         "Copyright (C) 2026 The Pirukado developers\n"
         "License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
         "This is free software: you are free to change and redistribute it.\n"
         "There is NO WARRANTY, to the extent permitted by law.\n";
}

}  // namespace pirukado
