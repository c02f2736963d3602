/*
 * Ends the edit command with a UsageError, whatever arguments it gets.
 */
#include "cli/cli_common.h"

namespace pirukado::cli {

int RunEdit(std::vector<std::string>) {
  throw UsageError("the edit command is not built yet");
}

}  // namespace pirukado::cli
