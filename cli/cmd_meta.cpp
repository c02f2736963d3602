/*
 * Ends the meta command with a UsageError, whatever arguments it gets.
 */
#include "cli/cli_common.h"

namespace pirukado::cli {

int RunMeta(std::vector<std::string>) {
  throw UsageError("the meta command is not built yet");
}

}  // namespace pirukado::cli
