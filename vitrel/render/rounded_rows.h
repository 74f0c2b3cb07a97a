#pragma once

// Private to the rounded styles: what each row of a rounded face is made
// of, worked out once per size and kept in the caller's FaceCache.

#include <cstdint>
#include <vector>

#include <vitrel/render/colour.h>

namespace vitrel::detail {

// How a rounded face is shaded inside its highlight and gradient, as a
// style's row gives it.
enum class RoundedLook : std::uint8_t {
  kSideShading = 0,  // darker shading along the sides (Crystal)
  kRadialGlow = 1,   // a radial glow in ColorBright (IceBlock)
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

// Where one row's runs are, and IceBlock's least distance steps on that
// row's glow runs and on its glow runs under the highlight (25 when there
// is none): the palette's glow colours worked out for the row. A row may
// borrow another row's runs with the highlight's slots standing for the
// face's (highlightAsFace): the palette then holds the face's colours in
// both, from step leastGlow on in the face's slots and from
// leastGlowHighlight on in the highlight's.
struct RoundedRow {
  std::uint32_t firstRun;  // the row's runs are runs[firstRun ... endRun)
  std::uint32_t endRun;
  std::uint8_t leastGlow;
  std::uint8_t leastGlowHighlight;
  bool highlightAsFace;
};

// The runs of every row 0 ... H of one face size and look. The storage is
// kept from size to size, so that a new size of about the same area
// allocates nothing.
struct RoundedRows {
  std::int32_t W = -1, H = -1, R = -1;
  RoundedLook look = RoundedLook::kSideShading;
  std::vector<RoundedRow> rows;  // H + 1
  std::vector<RoundedRun> runs;
  // Crystal's shade tables, by step and reversed (2 R colours each), set
  // afresh by every paint that reads them: they are kept here only so that
  // a paint neither allocates nor clears them.
  std::vector<Color> shades;
};

// Works out the runs of every row 0 ... H of a face of this size, radius
// and look into `rows`.
void BuildRows(RoundedRows& rows, std::int32_t W, std::int32_t H, std::int32_t R, RoundedLook look);

}  // namespace vitrel::detail
