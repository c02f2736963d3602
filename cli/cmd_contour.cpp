/*
 * Ends the contour command with a UsageError, whatever arguments it gets.
 */
#include "cli/cli_common.h"

namespace pirukado::cli {

int RunContour(std::vector<std::string>) {
  throw UsageError("the contour command is not built yet");
}

}  // namespace pirukado::cli
