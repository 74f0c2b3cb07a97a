#pragma once

// Private to the renderers and the surface: which pixels a one-pixel line
// sets, and how far drawing coordinates reach. The buffer draws lines this
// way and the XP styles' planner plans them this way, so the two agree.

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace vitrel::detail {

// Drawing coordinates far outside any buffer are pulled in to this range so
// that no loop runs for longer than the buffer could ever need. A whole
// number of this size is exact in single precision.
inline constexpr std::int32_t kCoordinateLimit = 1 << 22;

[[nodiscard]] inline int LimitCoordinate(std::int32_t value) {
  return std::clamp(value, -kCoordinateLimit, kCoordinateLimit);
}

// Columns x1 ... x2 of rows y1 ... y2, both corners included; empty when
// x1 > x2 or y1 > y2.
struct PixelBox {
  int x1, y1, x2, y2;
  [[nodiscard]] bool IsEmpty() const { return x1 > x2 || y1 > y2; }
  friend bool operator==(const PixelBox&, const PixelBox&) = default;
};

// The box within columns [0, width) and rows [0, height).
[[nodiscard]] inline PixelBox ClipBox(const PixelBox& box, int width, int height) {
  return {std::max(box.x1, 0), std::max(box.y1, 0), std::min(box.x2, width - 1), std::min(box.y2, height - 1)};
}

// The pixels of the line from (x1, y1) to (x2, y2), coordinates within
// kCoordinateLimit: the first point is set and the end point is not, so a
// line whose ends meet sets nothing. A straight line is one box. Any other
// is stepped from the first point (Bresenham), one step short of the end;
// the pixels one step of the longer axis sets together come as one box, a
// row's run for a shallow line, a column's run for a steep one.
template <typename Visit>
void RasteriseLine(int x1, int y1, int x2, int y2, Visit&& visit) {
  const int dx = x2 - x1, dy = y2 - y1;
  if (dy == 0) {
    if (dx > 0) visit(PixelBox{x1, y1, x2 - 1, y1});
    if (dx < 0) visit(PixelBox{x2 + 1, y1, x1, y1});
    return;
  }
  if (dx == 0) {
    if (dy > 0) visit(PixelBox{x1, y1, x1, y2 - 1});
    if (dy < 0) visit(PixelBox{x1, y2 + 1, x1, y1});
    return;
  }
  const bool shallow = std::abs(dx) >= std::abs(dy);
  // Along the longer axis (a) every step moves; along the other (b) a step
  // moves when the error says so.
  const int steps = shallow ? std::abs(dx) : std::abs(dy), across = shallow ? std::abs(dy) : std::abs(dx);
  const int stepA = (shallow ? dx : dy) > 0 ? 1 : -1, stepB = (shallow ? dy : dx) > 0 ? 1 : -1;
  int a = shallow ? x1 : y1, b = shallow ? y1 : x1;
  int runStart = a;
  int error = 2 * across - steps;
  for (int i = 0; i < steps; ++i) {
    const bool moveB = error > 0;
    if (moveB || i == steps - 1) {
      const int from = std::min(runStart, a), to = std::max(runStart, a);
      visit(shallow ? PixelBox{from, b, to, b} : PixelBox{b, from, b, to});
      runStart = a + stepA;
    }
    if (moveB) {
      b += stepB;
      error -= 2 * steps;
    }
    error += 2 * across;
    a += stepA;
  }
}

}  // namespace vitrel::detail
