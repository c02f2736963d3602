#pragma once

// Tiny pictures written as rows of characters, for tests of the picture code.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <iomanip>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "core/picture/image.h"

namespace pirukado {

// Failures show pictures as rows of 0xRRGGBB values.
inline void PrintTo(const Image& image, std::ostream* os) {
  *os << image.Width() << " x " << image.Height();
  if (image.Width() * image.Height() > 64) return;
  for (int y = 0; y < image.Height(); ++y) {
    *os << "\n ";
    for (int x = 0; x < image.Width(); ++x) {
      const Color c = image.Pixel(x, y);
      *os << " " << std::hex << std::setw(6) << std::setfill('0')
          << ((RedOf(c) << 16) | (GreenOf(c) << 8) | BlueOf(c)) << std::dec;
    }
  }
}

}  // namespace pirukado

namespace pirukado::testing {

// The colours the letters stand for.
inline const std::map<char, Color>& Legend() {
  static const std::map<char, Color> legend = {
      {'K', RGB(0, 0, 0)},     {'W', RGB(255, 255, 255)}, {'R', RGB(255, 0, 0)},
      {'G', RGB(0, 255, 0)},   {'B', RGB(0, 0, 255)},     {'Y', RGB(255, 255, 0)},
      {'C', RGB(0, 255, 255)}, {'M', RGB(255, 0, 255)},
  };
  return legend;
}

inline Image PictureFromRows(const std::vector<std::string>& rows) {
  Image out(int(rows.at(0).size()), int(rows.size()), kBlack);
  for (int y = 0; y < out.Height(); ++y) {
    for (int x = 0; x < out.Width(); ++x) out.SetPixel(x, y, Legend().at(rows[y][x]));
  }
  return out;
}

// A fresh folder for one test, removed afterwards. Named after the test and the process so
// tests running side by side never share one.
class TempDir {
 public:
  TempDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    path_ = std::filesystem::temp_directory_path() /
            ("pirukado_" + std::string(info->test_suite_name()) + "_" + info->name() + "_" +
             std::to_string(::getpid()));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::string File(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

}  // namespace pirukado::testing
