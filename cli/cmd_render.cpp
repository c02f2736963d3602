/*
 * Ends the render command with a UsageError, whatever arguments it gets.
 */
#include "cli/cli_common.h"

namespace pirukado::cli {

int RunRender(std::vector<std::string>) {
  throw UsageError("the render command is not built yet");
}

}  // namespace pirukado::cli
