#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace vitrel {

// Every conversion of a floating value to an integer in this library takes
// the nearest integer, ties to even. Values beyond the 32-bit range saturate
// (NaN gives 0) so that the conversion itself is always defined.
[[nodiscard]] inline std::int32_t RoundToInt(double value) {
  if (std::isnan(value)) return 0;
  constexpr double kMax = std::numeric_limits<std::int32_t>::max();
  constexpr double kMin = std::numeric_limits<std::int32_t>::min();
  if (value >= kMax) return std::numeric_limits<std::int32_t>::max();
  if (value <= kMin) return std::numeric_limits<std::int32_t>::min();
  // nearbyint honours the current rounding mode, which is round-to-nearest-even
  // unless a caller changed it; this library never does.
  return static_cast<std::int32_t>(std::nearbyint(value));
}

}  // namespace vitrel
