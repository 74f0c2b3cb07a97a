#pragma once

// Private to the renderers and the surface: filling runs of pixels with one
// colour at memory speed.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <cwchar>

#include <vitrel/render/colour.h>

namespace vitrel::detail {

// Sets `count` pixels from `first` on to `color`. A pixel is one 32-bit
// value; long runs go through the C library's 32-bit fill, which is
// vectorised (a plain loop is not, at the default build type); runs of 4 to
// 15 pixels take two or four 16-byte stores that may overlap, and shorter
// ones a store per pixel, both cheaper than the call.
inline void FillPixels(Color* first, std::size_t count, Color color) {
  constexpr std::size_t kShortRun = 16;
  if constexpr (sizeof(wchar_t) == sizeof(Color)) {
    if (count >= kShortRun) {
      std::wmemset(reinterpret_cast<wchar_t*>(first), static_cast<wchar_t>(color.Value()), count);
      return;
    }
  }
  if (count >= 4 && count < kShortRun) {
    const Color quad[4] = {color, color, color, color};
    std::memcpy(first, quad, sizeof quad);
    std::memcpy(first + count - 4, quad, sizeof quad);
    if (count > 8) {
      std::memcpy(first + 4, quad, sizeof quad);
      std::memcpy(first + count - 8, quad, sizeof quad);
    }
    return;
  }
  for (std::size_t i = 0; i < count; ++i) first[i] = color;
}

}  // namespace vitrel::detail
