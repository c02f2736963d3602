/*
 * Ends the gif command with a UsageError, whatever arguments it gets.
 */
#include "cli/cli_common.h"

namespace pirukado::cli {

int RunGif(std::vector<std::string>) {
  throw UsageError("the gif command is not built yet");
}

}  // namespace pirukado::cli
