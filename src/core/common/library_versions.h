#pragma once

#include <string>
#include <vector>

namespace pirukado {

// A library the core is built on, with the version it runs with (not the one it was
// compiled against, which may differ after an upgrade).
struct LibraryVersion {
  std::string name;
  std::string version;
};

// The libraries the core uses, for the About box and bug reports. A new library the core
// links gets its line here.
std::vector<LibraryVersion> CoreLibraryVersions();

}  // namespace pirukado
