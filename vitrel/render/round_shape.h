#pragma once

// Private to the rounded styles: the rounded-shape tests.

#include <cstdint>

namespace vitrel {

// Whether (X, Y) lies inside the rounded rectangle at (Left, Top) of the
// given size and corner radius. The bounds are deliberately mixed: the left
// corner zones need dx < r, the right ones r + dx > Width, the top ones
// dy <= r and the bottom ones r + dy >= Height; a point in a corner zone is
// decided by the corner circle alone.
[[nodiscard]] bool PointInRoundRect(std::int32_t X, std::int32_t Y, std::int32_t Left, std::int32_t Top,
                                    std::int32_t Width, std::int32_t Height, std::int32_t Radius);

// U is the horizontal distance from a corner circle's centre and V - Radius
// the vertical one; both comparisons are strict, against the rounded root.
[[nodiscard]] bool PointInCornerCircle(std::int32_t U, std::int32_t V, std::int32_t Radius);

}  // namespace vitrel
