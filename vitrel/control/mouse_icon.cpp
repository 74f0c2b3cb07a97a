// The hand pointer shown while MousePointer is 99: a white hand with a black
// outline, index finger up, in the lower right of a 32 x 32 frame.

#include <array>
#include <string_view>

#include <vitrel/control/vitrel_button.h>

namespace vitrel {

namespace {

// Rows 9 ... 31; rows 0 ... 8 are transparent. '.' transparent, K black, W white.
constexpr std::array<std::string_view, 23> kHand = {
    "....................KK..........",
    "...................KWWK.........",
    "...................KWWK.........",
    "...................KWWK.........",
    "...................KWWK.........",
    "...................KWWKKK.......",
    "...................KWWKWWKKK....",
    "...................KWWKWWKWWKK..",
    "...................KWWKWWKWWKWK.",
    "...............KKK.KWWKWWKWWKWWK",
    "...............KWWKKWWWWWWWWKWWK",
    "...............KWWWKWWWWWWWWWWWK",
    "................KWWKWWWWWWWWWWWK",
    ".................KWKWWWWWWWWWWWK",
    ".................KWWWWWWWWWWWWWK",
    "..................KWWWWWWWWWWWWK",
    "..................KWWWWWWWWWWWK.",
    "...................KWWWWWWWWWWK.",
    "...................KWWWWWWWWWWK.",
    "....................KWWWWWWWWK..",
    "....................KWWWWWWWWK..",
    "....................KWWWWWWWWK..",
    "....................KKKKKKKKKK..",
};
constexpr int kFirstRow = 9;
constexpr int kSide = 32;

}  // namespace

Image VitrelButton::MouseIcon() {
  Image icon;
  icon.width = kSide;
  icon.height = kSide;
  icon.pixels.assign(kSide * kSide, kMaskColor);
  for (int row = 0; row < static_cast<int>(kHand.size()); ++row) {
    for (int column = 0; column < kSide; ++column) {
      const char c = kHand[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
      if (c == '.') continue;
      icon.pixels[static_cast<std::size_t>((row + kFirstRow) * kSide + column)] =
          c == 'K' ? Color::FromRgb(0, 0, 0) : Color::FromRgb(255, 255, 255);
    }
  }
  return icon;
}

}  // namespace vitrel
