#include <vitrel/render/outline.h>

namespace vitrel {

Status FillBand(detail::PlannedPaint& paint, std::int32_t first, std::int32_t last, std::int32_t rowOffset,
                std::int32_t startColumn, std::int32_t endColumn, std::int32_t divisor, Color start, Color end) {
  // Only a band of a single index can meet a zero divisor (the XP face of a
  // control four pixels high), and a later band repaints that line.
  if (last < first || divisor == 0) return Status::Ok();
  // index i's line is row i + rowOffset
  return paint.LineRows(first + rowOffset, last + rowOffset, startColumn, endColumn,
                        paint.Gradient(first, last, divisor, start, end));
}

Status DrawOutline(detail::PlannedPaint& paint, std::int32_t W, std::int32_t H, const OutlineColors& c, FirstDot first) {
  const auto line = [&](std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, Color color) {
    return paint.Line(x1, y1, x2, y2, color);
  };
  const auto pixel = [&](std::int32_t x, std::int32_t y, Color color) { return paint.PSet(x, y, color); };

  // top-left corner and top edge
  if (first == FirstDot::kLeftEdge) {
    VITREL_TRY(pixel(0, 1, c.cornerDot));
    VITREL_TRY(pixel(1, 0, c.cornerDot));
  } else {
    VITREL_TRY(pixel(1, 0, c.cornerDot));
    VITREL_TRY(pixel(0, 1, c.cornerDot));
  }
  VITREL_TRY(line(0, 2, 2, 0, c.cornerDiagonal));
  VITREL_TRY(line(2, 0, W - 2, 0, c.outline));
  // top-right corner and right edge
  VITREL_TRY(pixel(W - 1, 0, c.cornerDot));
  VITREL_TRY(pixel(W, 1, c.cornerDot));
  VITREL_TRY(line(W - 2, 0, W, 2, c.cornerDiagonal));
  VITREL_TRY(line(W, 2, W, H - 2, c.outline));
  // bottom-right corner and bottom edge
  VITREL_TRY(pixel(W, H - 1, c.cornerDot));
  VITREL_TRY(pixel(W - 1, H, c.cornerDot));
  VITREL_TRY(line(W, H - 2, W - 2, H, c.cornerDiagonal));
  VITREL_TRY(line(W - 2, H, 2, H, c.outline));
  // bottom-left corner and left edge, which closes on the first diagonal
  VITREL_TRY(pixel(1, H, c.cornerDot));
  VITREL_TRY(pixel(0, H - 1, c.cornerDot));
  VITREL_TRY(line(2, H, 0, H - 2, c.cornerDiagonal));
  return line(0, H - 2, 0, 2, c.outline);
}

}  // namespace vitrel
