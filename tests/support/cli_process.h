#pragma once

// Runs a built program through the shell and collects its exit status and what it printed:
// the batch tool (its path comes from the PIRUKADO_CLI macro) and the desktop program.

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace pirukado::testing {

struct CliResult {
  int status = -1;
  std::string out;
  std::string err;
};

inline std::string ShellQuoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

inline std::string SlurpText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs `program` with `argumentLine` put after it as it stands (callers quote where
// needed); stdout and stderr go through files in `scratchDir`, which are removed afterwards.
inline CliResult RunProgramLine(const std::string& program, const std::string& argumentLine,
                                const std::string& scratchDir) {
  const std::string out = scratchDir + "/cli.stdout";
  const std::string err = scratchDir + "/cli.stderr";
  const std::string command = ShellQuoted(program) + " " + argumentLine + " >" + ShellQuoted(out) +
                              " 2>" + ShellQuoted(err);
  const int raw = std::system(command.c_str());
  CliResult r;
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.out = SlurpText(out);
  r.err = SlurpText(err);
  std::remove(out.c_str());
  std::remove(err.c_str());
  return r;
}

inline CliResult RunCliLine(const std::string& argumentLine, const std::string& scratchDir) {
  return RunProgramLine(PIRUKADO_CLI, argumentLine, scratchDir);
}

// The same with every argument quoted.
inline CliResult RunCliArgs(const std::vector<std::string>& args, const std::string& scratchDir) {
  std::string line;
  for (const std::string& a : args) {
    if (!line.empty()) line += ' ';
    line += ShellQuoted(a);
  }
  return RunCliLine(line, scratchDir);
}

}  // namespace pirukado::testing
