#include "core/export/region_outline.h"

namespace pirukado {

namespace {

// Directions along pixel edges: right, down, left, up (y grows downwards).
constexpr int kDx[4] = {1, 0, -1, 0};
constexpr int kDy[4] = {0, 1, 0, -1};

}  // namespace

PixelMask FloodArea(const Image& picture, Point seed) {
  PixelMask mask;
  mask.width = picture.Width();
  mask.height = picture.Height();
  mask.inside.assign(std::size_t(mask.width) * std::size_t(mask.height), 0);
  if (!picture.Contains(seed.x, seed.y)) return mask;
  const Color surface = picture.Row(seed.y)[seed.x];
  const auto at = [&](int x, int y) {
    return std::size_t(y) * std::size_t(mask.width) + std::size_t(x);
  };
  // Scanline fill: each popped seed fills its whole run of the row, then seeds the rows
  // above and below once per run of surface pixels next to it.
  std::vector<Point> stack{seed};
  while (!stack.empty()) {
    const Point p = stack.back();
    stack.pop_back();
    const Color* row = picture.Row(p.y);
    if (mask.inside[at(p.x, p.y)] || row[p.x] != surface) continue;
    int left = p.x, right = p.x;
    while (left > 0 && row[left - 1] == surface && !mask.inside[at(left - 1, p.y)]) --left;
    while (right + 1 < mask.width && row[right + 1] == surface &&
           !mask.inside[at(right + 1, p.y)]) {
      ++right;
    }
    for (int x = left; x <= right; ++x) mask.inside[at(x, p.y)] = 1;
    for (const int ny : {p.y - 1, p.y + 1}) {
      if (ny < 0 || ny >= mask.height) continue;
      const Color* next = picture.Row(ny);
      bool inRun = false;
      for (int x = left; x <= right; ++x) {
        const bool open = next[x] == surface && !mask.inside[at(x, ny)];
        if (open && !inRun) stack.push_back({x, ny});
        inRun = open;
      }
    }
  }
  return mask;
}

std::vector<std::vector<Point>> OutlineLoops(const PixelMask& mask) {
  const int w = mask.width, h = mask.height;
  const std::size_t stride = std::size_t(w) + 1;
  // For every pixel corner, the directions of the edges that leave it. Each edge is laid
  // with the mask's pixel on its right, so outer loops run clockwise.
  std::vector<std::uint8_t> out(stride * (std::size_t(h) + 1), 0);
  const auto corner = [&](int x, int y) { return std::size_t(y) * stride + std::size_t(x); };
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (!mask.At(x, y)) continue;
      if (!mask.At(x, y - 1)) out[corner(x, y)] |= 1 << 0;
      if (!mask.At(x + 1, y)) out[corner(x + 1, y)] |= 1 << 1;
      if (!mask.At(x, y + 1)) out[corner(x + 1, y + 1)] |= 1 << 2;
      if (!mask.At(x - 1, y)) out[corner(x, y + 1)] |= 1 << 3;
    }
  }

  std::vector<std::vector<Point>> loops;
  for (int sy = 0; sy <= h; ++sy) {
    for (int sx = 0; sx <= w; ++sx) {
      while (out[corner(sx, sy)] != 0) {
        std::vector<Point> loop;
        int dir = 0;
        while (!(out[corner(sx, sy)] >> dir & 1)) ++dir;
        const int startDir = dir;
        int x = sx, y = sy;
        loop.push_back({x, y});
        while (true) {
          out[corner(x, y)] &= std::uint8_t(~(1 << dir));
          x += kDx[dir];
          y += kDy[dir];
          if (x == sx && y == sy) break;
          const std::uint8_t leaving = out[corner(x, y)];
          // Where two pixels meet only at this corner both ways lie open: turning right
          // keeps to the pixel being followed, as 4-connected areas are separate there.
          const int right = (dir + 1) & 3, left = (dir + 3) & 3;
          int next;
          if (leaving >> right & 1) {
            next = right;
          } else if (leaving >> dir & 1) {
            next = dir;
          } else {
            next = left;
          }
          if (next != dir) loop.push_back({x, y});
          dir = next;
        }
        // The start is a corner of the loop only if the loop turns there.
        if (dir == startDir) loop.erase(loop.begin());
        loops.push_back(std::move(loop));
      }
    }
  }
  return loops;
}

}  // namespace pirukado
