#pragma once

// Private to the library: rounding and conversions of numbers.

#include <cmath>
#include <cstdint>
#include <limits>

namespace vitrel {

// Every conversion of a floating value to an integer in this library takes
// the nearest integer, ties to even. Values beyond the 32-bit range saturate
// (NaN gives 0) so that the conversion itself is always defined.
[[nodiscard]] inline std::int32_t RoundToInt(double value) {
  constexpr double kMax = std::numeric_limits<std::int32_t>::max();
  constexpr double kMin = std::numeric_limits<std::int32_t>::min();
  if (!(value > kMin && value < kMax)) {  // out of range, or NaN
    if (std::isnan(value)) return 0;
    return value >= kMax ? std::numeric_limits<std::int32_t>::max() : std::numeric_limits<std::int32_t>::min();
  }
  // Adding and taking away 1.5 * 2^52 leaves the nearest integer, ties to
  // even, for every value this small: the sum has no bits below the units.
  // It relies on the default rounding mode, which this library never
  // changes, and costs two additions where a call to nearbyint costs a call.
  constexpr double kShift = 6755399441055744.0;
  return static_cast<std::int32_t>((value + kShift) - kShift);
}

}  // namespace vitrel
