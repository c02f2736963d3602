#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/picture/image.h"

namespace pirukado::testing {

// Pictures in tests are written as rows of characters, one per pixel. '.' is white, 'X'
// black; other letters map to the colours given.
inline const std::map<char, Color>& DefaultLegend() {
  static const std::map<char, Color> legend = {
      {'.', kWhite}, {'X', kBlack}, {'R', 0x0000FF}, {'G', 0x00FF00}, {'B', 0xFF0000}};
  return legend;
}

inline std::vector<std::string> RowsOf(const Image& image,
                                       const std::map<char, Color>& legend = DefaultLegend()) {
  std::vector<std::string> rows;
  for (int y = 0; y < image.Height(); ++y) {
    std::string row;
    for (int x = 0; x < image.Width(); ++x) {
      char c = '?';
      for (const auto& [ch, colour] : legend) {
        if (colour == image.Pixel(x, y)) c = ch;
      }
      row += c;
    }
    rows.push_back(row);
  }
  return rows;
}

inline Image ImageOf(const std::vector<std::string>& rows,
                     const std::map<char, Color>& legend = DefaultLegend()) {
  Image image(rows.empty() ? 0 : int(rows[0].size()), int(rows.size()));
  for (int y = 0; y < image.Height(); ++y) {
    for (int x = 0; x < image.Width(); ++x) image.SetPixel(x, y, legend.at(rows[y][x]));
  }
  return image;
}

}  // namespace pirukado::testing
