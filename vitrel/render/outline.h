#pragma once

// Private to the XP styles: what they draw on a plan, the gradient bands and
// the cut-corner outline.

#include <cstdint>

#include <vitrel/base/status.h>
#include <vitrel/render/colour.h>
#include <vitrel/render/planned_paint.h>

namespace vitrel {

// A band of horizontal lines, one per index from `first` to `last`
// (nothing when last < first): the line for index i runs from
// (startColumn, i + rowOffset) to (endColumn, i + rowOffset) in the
// gradient colour for i. A line whose divisor is 0 has no defined colour and
// is skipped.
Status FillBand(detail::PlannedPaint& paint, std::int32_t first, std::int32_t last, std::int32_t rowOffset,
                std::int32_t startColumn, std::int32_t endColumn, std::int32_t divisor, Color start, Color end);

// The three colours of a cut-corner outline.
struct OutlineColors {
  Color cornerDot;
  Color cornerDiagonal;
  Color outline;
};

// Which corner dot of the top-left corner is set first. The order matters
// only to a paint that a failure interrupts between the two.
enum class FirstDot : std::uint8_t { kLeftEdge = 0, kTopEdge = 1 };

// The 16-step outline with softened corners around columns 0 ... W and rows
// 0 ... H, clockwise from the top-left.
Status DrawOutline(detail::PlannedPaint& paint, std::int32_t W, std::int32_t H, const OutlineColors& colors, FirstDot first);

}  // namespace vitrel
