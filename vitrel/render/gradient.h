#pragma once

// Private to the XP styles: the gradient rule.

#include <cstdint>

#include <vitrel/render/colour.h>

namespace vitrel {

// The gradient rule of the XP styles: each channel is
// v = (t * e + s) - (t * s) with t = i / d in double precision, in exactly
// that order, taken to the nearest integer with ties to even. No clamping:
// t may exceed 1 and the colour then runs on past the end colour.
// `divisor` must not be 0.
[[nodiscard]] Color GradientColor(std::int32_t index, std::int32_t divisor, Color start, Color end);

}  // namespace vitrel
