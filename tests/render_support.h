#pragma once

// Painting one face straight into a buffer, without a control, for exact
// pixel checks.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include <vitrel/render/face.h>
#include <vitrel/render/painters.h>
#include <vitrel/render/surface.h>
#include "tests/support.h"

namespace vitrel::test {

using Renderer = Status (*)(Surface&, const FaceView&, eState, PaintOutcome&);

struct Painted {
  Surface surface;
  PaintOutcome outcome;
  const Image& image() const { return surface.Pixels(); }
  Color At(int x, int y) const { return surface.Pixels().At(x, y); }
};

inline FaceView DefaultView(int width, int height) {
  static const SystemColorTable table;
  FaceView view;
  view.scaleWidth = static_cast<float>(width);
  view.scaleHeight = static_cast<float>(height);
  view.colorButtonHover = Color(0xFFC090);
  view.colorButtonUp = Color(0xE99950);
  view.colorButtonDown = Color(0xE99950);
  view.colorBright = Color(0xFFEDB0);
  view.translator = &table;
  return view;
}

// Paints `state` on a buffer of the view's size that starts in the mask
// colour, as after a resize.
inline std::unique_ptr<Painted> Paint(Renderer renderer, const FaceView& view, eState state) {
  static const SystemColorTable table;
  auto painted = std::make_unique<Painted>();
  painted->surface.SetTranslator(&table);
  EXPECT_TRUE(painted->surface.SetWidth(view.scaleWidth).IsOk());
  EXPECT_TRUE(painted->surface.SetHeight(view.scaleHeight).IsOk());
  const Status status = renderer(painted->surface, view, state, painted->outcome);
  EXPECT_TRUE(status.IsOk()) << status.Message();
  return painted;
}

inline std::unique_ptr<Painted> Paint(Renderer renderer, int width, int height, eState state) {
  return Paint(renderer, DefaultView(width, height), state);
}

// Expects every pixel of row `y` from column `from` to `to` to be `color`.
inline void ExpectRow(const Painted& painted, int y, int from, int to, Color color) {
  for (int x = from; x <= to; ++x) {
    ASSERT_EQ(painted.At(x, y), color) << "at (" << x << ", " << y << ")";
  }
}

constexpr eState kAllStates[] = {eState::eNormal, eState::ePressed, eState::eFocus, eState::eHover, eState::eChecked};

}  // namespace vitrel::test

namespace vitrel::test {

struct RowSpan {
  char kind;  // 'D' dark ring, 'F' face
  int from, to;
};

// A row as a string: '.' for a pixel left in the mask colour, `D` for the
// dark colour, `F` for anything else.
inline std::string RowKinds(const Painted& painted, int y, Color dark) {
  std::string row;
  for (int x = 0; x < painted.image().width; ++x) {
    const Color pixel = painted.At(x, y);
    row += pixel == kMaskColor ? '.' : pixel == dark ? 'D' : 'F';
  }
  return row;
}

inline std::string Spans(int width, std::initializer_list<RowSpan> spans) {
  std::string row(static_cast<std::size_t>(width), '.');
  for (const RowSpan& span : spans) {
    for (int x = span.from; x <= span.to; ++x) row[static_cast<std::size_t>(x)] = span.kind;
  }
  return row;
}

}  // namespace vitrel::test
