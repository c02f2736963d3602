#include "core/io/file_kind.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/io/bmp.h"
#include "core/io/score_file.h"
#include "support/picture_rows.h"

namespace pirukado {
namespace {

using testing::TempDir;

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::vector<std::uint8_t> Text(const std::string& s) {
  return {s.begin(), s.end()};
}

// The signature decides, never the name: a score under any name opens as a score, and
// anything else (a picture named .pkd, a damaged start, a file too short to hold the
// signature, a file that is not there) opens as a picture, in the order given.
TEST(FilesToOpen, TheSignatureDecidesInTheOrderGiven) {
  TempDir dir;
  Document doc;
  const auto score = EncodeScoreFile(doc.score, doc.frameWaits, 200, 200);
  const auto picture = EncodeBmp24(Image(2, 2, kWhite));
  struct Case {
    std::string name;
    std::vector<std::uint8_t> bytes;
    FileKind kind;
  };
  const std::vector<Case> cases = {
      {"drawing.pkd", score, FileKind::Score},
      {"picture.bmp", picture, FileKind::Picture},
      {"renamed.jpg", score, FileKind::Score},
      {"no extension", Text("pirukado11"), FileKind::Score},
      {"picture.pkd", picture, FileKind::Picture},
      {"older.pkd", Text("pirukado10 and more bytes"), FileKind::Picture},
      {"short.pkd", Text("pirukado1"), FileKind::Picture},
      {"empty.pkd", {}, FileKind::Picture},
  };
  std::vector<std::string> paths;
  std::vector<FileToOpen> expected;
  for (const Case& c : cases) {
    WriteBytes(dir.File(c.name), c.bytes);
    paths.push_back(dir.File(c.name));
    expected.push_back({dir.File(c.name), c.kind});
  }
  paths.push_back(dir.File("missing.pkd"));
  expected.push_back({dir.File("missing.pkd"), FileKind::Picture});
  paths.push_back(dir.Path().string());
  expected.push_back({dir.Path().string(), FileKind::Picture});

  const std::vector<FileToOpen> files = FilesToOpen(paths);
  ASSERT_EQ(files.size(), expected.size());
  for (std::size_t i = 0; i < files.size(); ++i) {
    EXPECT_EQ(files[i].path, expected[i].path);
    EXPECT_EQ(files[i].kind, expected[i].kind) << files[i].path;
  }
}

}  // namespace
}  // namespace pirukado
