/*
 * Ends the info command with a UsageError, whatever arguments it gets.
 */
#include "cli/cli_common.h"

namespace pirukado::cli {

int RunInfo(std::vector<std::string>) {
  throw UsageError("the info command is not built yet");
}

}  // namespace pirukado::cli
