/*
 * Tests a point against a rounded rectangle: the first corner zone holding it defers to the circle
 * test, otherwise the plain bounds decide.
 */
#include <vitrel/render/round_shape.h>

#include <cmath>
#include <cstdlib>

#include <vitrel/base/numeric.h>

namespace vitrel {

bool PointInCornerCircle(std::int32_t U, std::int32_t V, std::int32_t Radius) {
  const std::int32_t rr = Radius * Radius, uu = U * U;
  if (!(uu < rr)) return false;
  // With Radius 5 and U 3 the root is 4, so V from 2 to 8 is inside.
  const std::int32_t s = RoundToInt(std::sqrt(static_cast<double>(rr - uu)));
  return std::abs(V - Radius) < s;
}

bool PointInRoundRect(std::int32_t X, std::int32_t Y, std::int32_t Left, std::int32_t Top, std::int32_t Width,
                      std::int32_t Height, std::int32_t Radius) {
  const std::int32_t dx = X - Left, dy = Y - Top, r = Radius;
  if (dx < r && dy <= r) return PointInCornerCircle(dx - r, dy, r);                     // top-left
  if (r + dx > Width && dy <= r) return PointInCornerCircle(dx - Width + r, dy, r);     // top-right
  // The 2 * r puts the centre at row Height - r: for Height 20 and r 5, dy 17 gives V 7, two below
  // it.
  if (r + dy >= Height && dx < r) return PointInCornerCircle(dx - r, dy - Height + 2 * r, r);  // bottom-left
  if (r + dy >= Height && r + dx > Width) {                                              // bottom-right
    return PointInCornerCircle(dx - Width + r, dy - Height + 2 * r, r);
  }
  // Strict, so offsets 0 and Width or Height are outside.
  return 0 < dx && dx < Width && 0 < dy && dy < Height;
}

}  // namespace vitrel
