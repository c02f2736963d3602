#pragma once

#include <string>
#include <vector>

namespace pirukado {

// What a file handed to the program from outside (its command line, a drop on the window)
// opens as: a score file when it starts with the score signature, whatever its name, and
// a background picture otherwise.
enum class FileKind { Score, Picture };

struct FileToOpen {
  std::string path;
  FileKind kind;
};

// Looks at the first bytes of each file, keeping the order given. A file that cannot be
// read counts as a picture: opening it then reports why, as the menu command would.
std::vector<FileToOpen> FilesToOpen(const std::vector<std::string>& paths);

}  // namespace pirukado
