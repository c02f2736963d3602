/*
 * Ends the frames command with a UsageError, whatever arguments it gets.
 */
#include "cli/cli_common.h"

namespace pirukado::cli {

int RunFrames(std::vector<std::string>) {
  throw UsageError("the frames command is not built yet");
}

}  // namespace pirukado::cli
