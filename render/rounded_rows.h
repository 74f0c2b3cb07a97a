#pragma once

// Private to the rounded styles: what each row of a rounded face is made
// of, worked out once per size and kept in the caller's FaceCache.

#include <cstdint>
#include <vector>

namespace vitrel::detail {

enum class RoundedLook : std::uint8_t {
  kCrystal = 0,   // darker shading along the sides
  kIceBlock = 1,  // a radial glow in ColorBright
};

// What a run of a row's left half (columns 0 ... W / 2) is; its mirror
// (W - i) is the same.
enum class RunKind : std::uint8_t {
  kCleared = 0,    // outside the shape: the background
  kDark = 1,       // the outline ring
  kBase = 2,       // the face without highlight, shading or glow
  kHighlight = 3,  // the face under the white highlight
  kShade = 4,      // Crystal's edge shading: column i takes the shade of step `param` + i
  kGlow = 5,       // IceBlock's glow at distance step `param`
  kGlowHighlight = 6,  // the same under the highlight
};

struct RoundedRun {
  std::int32_t from;  // first column
  std::int32_t end;   // one past the last column
  RunKind kind;
  std::int32_t param;
};

// The runs of every row 0 ... H of one face size and look.
struct RoundedRows {
  std::int32_t W = -1, H = -1, R = -1;
  RoundedLook look = RoundedLook::kCrystal;
  std::vector<std::uint32_t> rowStart;  // row j's runs are runs[rowStart[j] ... rowStart[j + 1])
  std::vector<RoundedRun> runs;
};

}  // namespace vitrel::detail
