#pragma once

// Private to the rounded styles: what each row of a rounded face is made
// of, worked out once per size and kept in the caller's FaceCache.

#include <cstdint>
#include <vector>

#include <vitrel/render/colour.h>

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

// Where a run of one colour finds it in its row's palette.
inline constexpr std::uint8_t kSlotCleared = 0, kSlotDark = 1, kSlotBase = 2, kSlotHighlight = 3;
inline constexpr std::uint8_t kSlotGlow = 4;                // + the distance step, 0 ... 24
inline constexpr std::uint8_t kSlotGlowHighlight = 4 + 25;  // + the distance step
inline constexpr std::size_t kPaletteSize = 4 + 25 + 25;

struct RoundedRun {
  std::int32_t from;  // first column
  std::int32_t end;   // one past the last column
  RunKind kind;
  std::uint8_t slot;  // in the row's palette; not for kShade
  std::int32_t param;
};

// The runs of every row 0 ... H of one face size and look.
struct RoundedRows {
  std::int32_t W = -1, H = -1, R = -1;
  RoundedLook look = RoundedLook::kCrystal;
  std::vector<std::uint32_t> rowStart;  // row j's runs are runs[rowStart[j] ... rowStart[j + 1])
  std::vector<RoundedRun> runs;
  // Per row, IceBlock's least distance step on glow runs and on glow runs
  // under the highlight (25 when there is none): the palette's glow colours
  // worked out for that row.
  std::vector<std::int32_t> leastGlow, leastGlowHighlight;
  // IceBlock's horizontal glow term per column, kept as storage for the
  // next size.
  std::vector<double> glowColumns;
};

// Works out the runs of every row 0 ... H of a face of this size, radius
// and look into `rows`.
void BuildRows(RoundedRows& rows, std::int32_t W, std::int32_t H, std::int32_t R, RoundedLook look);

}  // namespace vitrel::detail
