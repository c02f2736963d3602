#pragma once

#include <string>
#include <vector>

namespace pirukado {

// What the program was asked to do by its arguments.
struct CommandLine {
  enum class Action { Run, ShowHelp, ShowVersion, Refuse };
  Action action = Action::Run;
  std::vector<std::string> files;  // to open in this order, for Run
  std::string problem;             // for Refuse: which argument and why
  std::string language;            // "ja" or "en" as given to --lang; empty when not given
};

// Reads the arguments after the program's name. --help and --version win over anything
// else given, so they can be answered before the windowing system is touched, while
// options of its own are still in the list. "--" makes every later argument a file.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

std::string UsageText();
std::string VersionText();

}  // namespace pirukado
