/*
 * Tells scores from pictures by content, reading from each path only as many leading bytes as the
 * score signature has.
 */
#include "core/io/file_kind.h"

#include <array>
#include <cstdint>
#include <fstream>

#include "core/io/score_file.h"

namespace pirukado {

namespace {

FileKind KindOfFile(const std::string& path) {
  std::array<std::uint8_t, kScoreSignatureSize> start{};
  std::ifstream in(path, std::ios::binary);
  in.read(reinterpret_cast<char*>(start.data()), start.size());
  // A short read fails the stream, so gcount gives the real length, 0 for an unopened file; the
  // array's zero filling stays out of the comparison.
  const auto got = static_cast<std::size_t>(in ? start.size() : in.gcount());
  return StartsWithScoreSignature(std::span(start.data(), got)) ? FileKind::Score
                                                                : FileKind::Picture;
}

}  // namespace

std::vector<FileToOpen> FilesToOpen(const std::vector<std::string>& paths) {
  std::vector<FileToOpen> files;
  files.reserve(paths.size());
  for (const std::string& path : paths) files.push_back({path, KindOfFile(path)});
  return files;
}

}  // namespace pirukado
