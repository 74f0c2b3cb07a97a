#pragma once

// Private to the rounded styles: what each row of a rounded face is made
// of, worked out row by row as a paint writes the rows; only faces too
// small for their shapes' runs in closed form keep every row's runs, per
// size, in the caller's FaceCache.

#include <cstdint>
#include <vector>

#include <vitrel/base/status.h>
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

// The most runs a row worked out on its own has: the background and the
// ring, then up to 26 glow steps on the face and 26 under the highlight.
inline constexpr std::size_t kRowRunsRoom = 64;

// The runs of every row 0 ... H of one face size and look, for the faces
// whose rows are not worked out one at a time (WorksOutRowByRow), and the
// room for one row's runs for those that are. The storage is kept from
// size to size, so that a new size of about the same area allocates
// nothing.
struct RoundedRows {
  std::int32_t W = -1, H = -1, R = -1;
  RoundedLook look = RoundedLook::kSideShading;
  std::vector<RoundedRow> rows;  // H + 1
  std::vector<RoundedRun> runs;
  // the runs of the one row being painted (WorkOutRows)
  std::vector<RoundedRun> rowRuns;
  // Crystal's shade tables, by step and reversed (2 R colours each), set
  // afresh by every paint that reads them: they are kept here only so that
  // a paint neither allocates nor clears them.
  std::vector<Color> shades;
};

// Works out the runs of every row 0 ... H of a face of this size, radius
// and look into `rows`.
void BuildRows(RoundedRows& rows, std::int32_t W, std::int32_t H, std::int32_t R, RoundedLook look);

// Whether every shape of a face of this size and radius has its rows' runs
// in closed form, so that each row is worked out on its own as it is
// painted and nothing is kept.
[[nodiscard]] bool WorksOutRowByRow(std::int32_t W, std::int32_t H, std::int32_t R);

// A row of Crystal's face whose shapes' runs are in closed form: of the
// left half, columns [0, darkFrom) are the background, [darkFrom,
// faceFrom) the ring, [faceFrom, shadeEnd) the shaded side (column i takes
// shade step shadeStart + i), [shadeEnd, highlightFrom) the face and
// [highlightFrom, end) the face under the highlight, end being W / 2 + 1;
// each stretch may be empty, and its mirror is the same.
struct ShadedRow {
  std::int32_t darkFrom, faceFrom, shadeEnd, highlightFrom, end, shadeStart;
};

// Takes each row's runs in turn.
class RowSink {
 public:
  // Row j's runs of the left half [first, end), and its least glow steps;
  // a failure ends the rows.
  virtual Status Row(std::int32_t j, const RoundedRun* first, const RoundedRun* end, const RoundedRow& row) = 0;
  // Row j of Crystal's face in closed form, instead of its runs.
  virtual Status Shaded(std::int32_t j, const ShadedRow& row) = 0;

 protected:
  ~RowSink() = default;
};

// Hands rows 0 ... min(count, H + 1) - 1 of a face of this size, radius and
// look to `sink`: worked out one at a time where the face allows it, in
// order, but for IceBlock's lower rows, which come each right after the
// upper row whose runs they share; else in order from every row's runs
// kept in `rows` (built when `rows` holds another size). Stops at the
// sink's first failure and returns it.
Status WorkOutRows(RoundedRows& rows, std::int32_t W, std::int32_t H, std::int32_t R, RoundedLook look,
                   std::int32_t count, RowSink& sink);

}  // namespace vitrel::detail
