#pragma once

#include <stdexcept>
#include <string>

namespace pirukado {

// Every failure the core reports carries a message fit to show the user as it stands.
// The shell catches it at the handler boundary, shows it and carries on.
class Error : public std::runtime_error {
 public:
  explicit Error(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace pirukado
