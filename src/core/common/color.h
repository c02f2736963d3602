#pragma once

#include <cstdint>

namespace pirukado {

// Colours are 0x00BBGGRR everywhere: in memory, in score files and in the renderers.
using Color = std::uint32_t;

constexpr Color RGB(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return Color(r) | (Color(g) << 8) | (Color(b) << 16);
}
constexpr std::uint8_t RedOf(Color c) {
  return std::uint8_t(c & 0xFF);
}
constexpr std::uint8_t GreenOf(Color c) {
  return std::uint8_t((c >> 8) & 0xFF);
}
constexpr std::uint8_t BlueOf(Color c) {
  return std::uint8_t((c >> 16) & 0xFF);
}

constexpr Color kWhite = 0xFFFFFF;
constexpr Color kBlack = 0x000000;

}  // namespace pirukado
