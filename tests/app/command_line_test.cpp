/*
 * Checks the desktop program's command line at two levels. The ParseCommandLine tests hand
 * argument lists to the parser in this process and compare the action, files, language and problem
 * it returns. The DesktopProgram tests start the built program in a temporary folder of their own
 * and compare its exit status and streams, taking UsageText() and VersionText() as the expected
 * output. Between the two stands Qt, which takes its own options out of the arguments in the built
 * program but not in the direct calls.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "support/cli_process.h"
#include "support/picture_rows.h"

namespace pirukado {
namespace {

using Action = CommandLine::Action;
using testing::CliResult;
using testing::RunProgramLine;
using testing::ShellQuoted;
using testing::TempDir;

// Pins which request wins and what counts as a file. Help beats version in either place, and both
// beat an unknown option. Files keep their order and their duplicates. After the first "--"
// everything is a file, a second "--" included, and a lone "-" is a file too.
TEST(ParseCommandLine, ActionsAndFiles) {
  struct Case {
    std::vector<std::string> args;
    Action action;
    std::vector<std::string> files;
  };
  const std::vector<Case> cases = {
      {{}, Action::Run, {}},
      {{"a.pkd", "b.jpg", "a.pkd"}, Action::Run, {"a.pkd", "b.jpg", "a.pkd"}},
      {{"--help"}, Action::ShowHelp, {}},
      {{"x.pkd", "-h"}, Action::ShowHelp, {"x.pkd"}},
      {{"--version"}, Action::ShowVersion, {}},
      {{"--version", "--help"}, Action::ShowHelp, {}},
      // Before Qt has taken its own options out, they must not hide --help or --version.
      {{"-platform", "offscreen", "--version"}, Action::ShowVersion, {"offscreen"}},
      {{"x.pkd", "--bogus"}, Action::Refuse, {"x.pkd"}},
      {{"--", "--help", "-x", "--"}, Action::Run, {"--help", "-x", "--"}},
      {{"-", "./-h"}, Action::Run, {"-", "./-h"}},
  };
  for (const Case& c : cases) {
    const CommandLine line = ParseCommandLine(c.args);
    std::string shown;
    for (const std::string& a : c.args) shown += " " + a;
    EXPECT_EQ(line.action, c.action) << shown;
    EXPECT_EQ(line.files, c.files) << shown;
  }
}

// A later --lang replaces an earlier one, so "en" then "ja" gives "ja". A bad value leaves the
// language empty and fills in the problem, and --help still wins over it: the action is ShowHelp
// while the problem stays set.
TEST(ParseCommandLine, InterfaceLanguage) {
  struct Case {
    std::vector<std::string> args;
    Action action;
    std::string language;
    std::string problem;
  };
  const std::vector<Case> cases = {
      {{"--lang", "ja"}, Action::Run, "ja", ""},
      {{"a.pkd", "--lang=en"}, Action::Run, "en", ""},
      {{"--lang", "en", "--lang", "ja"}, Action::Run, "ja", ""},
      {{"--lang", "de"}, Action::Refuse, "", "--lang takes ja or en, not 'de'"},
      {{"--lang="}, Action::Refuse, "", "--lang takes ja or en, not ''"},
      {{"--lang"}, Action::Refuse, "", "--lang needs ja or en"},
      {{"--lang", "xx", "--help"}, Action::ShowHelp, "", "--lang takes ja or en, not 'xx'"},
      // The language is the option's value, never a file.
      {{"--lang", "ja", "ja"}, Action::Run, "ja", ""},
  };
  for (const Case& c : cases) {
    const CommandLine line = ParseCommandLine(c.args);
    std::string shown;
    for (const std::string& a : c.args) shown += " " + a;
    EXPECT_EQ(line.action, c.action) << shown;
    EXPECT_EQ(line.language, c.language) << shown;
    EXPECT_EQ(line.problem, c.problem) << shown;
  }
  // The table above does not compare files, so this does: the first "ja" is used up as the
  // option's value and the second remains a file.
  EXPECT_EQ(ParseCommandLine({"--lang", "ja", "ja"}).files, std::vector<std::string>{"ja"});
}

TEST(ParseCommandLine, RefusalNamesTheFirstUnknownOption) {
  const CommandLine line = ParseCommandLine({"a.pkd", "--bogus", "-z"});
  EXPECT_EQ(line.problem, "unknown option '--bogus'");
}

// The built program, without any display: help and version need none.
CliResult RunWithoutDisplay(const TempDir& dir, const std::string& args) {
  // env -u removes the three variables for the child alone, so neither a desktop session nor a
  // platform set for the test run can help it. The args go in unquoted and may hold several
  // options.
  return RunProgramLine(
      "env",
      "-u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " + ShellQuoted(PIRUKADO_APP) + " " + args,
      dir.File(""));
}

TEST(DesktopProgram, AnswersHelpAndVersionWithoutADisplay) {
  TempDir dir;
  const CliResult help = RunWithoutDisplay(dir, "--help");
  EXPECT_EQ(help.status, 0) << help.err;
  EXPECT_EQ(help.out, UsageText());
  const CliResult version = RunWithoutDisplay(dir, "--version");
  EXPECT_EQ(version.status, 0) << version.err;
  EXPECT_EQ(version.out, VersionText());
  // The version on the first line, then the licence.
  EXPECT_TRUE(std::regex_search(version.out, std::regex("^pirukado [0-9]+\\.[0-9]+\n")))
      << version.out;
  EXPECT_NE(version.out.find("GNU GPL version 3 or later"), std::string::npos) << version.out;
}

TEST(DesktopProgram, RefusesAnUnknownOptionOnceQtHasTakenItsOwn) {
  TempDir dir;
  // Were "-platform" still there when the program parses, it would be the first unknown option and
  // the message would name it instead of --bogus.
  const CliResult r = RunProgramLine(PIRUKADO_APP, "-platform offscreen --bogus", dir.File(""));
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  // Qt may say something of its own first; ours is the last line, and -platform is not in it.
  EXPECT_TRUE(r.err.ends_with("\npirukado: unknown option '--bogus' (try --help)\n") ||
              r.err == "pirukado: unknown option '--bogus' (try --help)\n")
      << r.err;
}

}  // namespace
}  // namespace pirukado
