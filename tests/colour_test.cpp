/*
 * Pins the integer colour arithmetic to literal results: blending two colours by a percentage,
 * splitting a colour into channels, clamping and packing. Colours hold red in the lowest byte,
 * then green, then blue, so 0xFF is pure red. Values such as 0x8000000F name an entry of a
 * SystemColorTable, which is why BlendColors and GetRGB take a table and translate through it
 * before using the channels.
 */
#include <gtest/gtest.h>

#include <vitrel/render/colour.h>
#include "tests/support.h"

namespace vitrel {
namespace {

struct BlendCase {
  const char* name;
  std::int32_t color1, color2, percentage, expected;
  // GoogleTest finds this friend through argument-dependent lookup and prints the case's name in
  // failure messages instead of dumping the struct's bytes.
  friend void PrintTo(const BlendCase& c, std::ostream* os) { *os << c.name; }
};

class BlendColorsTest : public ::testing::TestWithParam<BlendCase> {};

// Each channel moves from the first colour by the truncated share of the difference. White towards
// red at 30 percent changes green by -255 * 30 / 100 = -76.5, cut to -76, which leaves 179 or
// 0xB3.
TEST_P(BlendColorsTest, MixesByTruncatingTowardZero) {
  const SystemColorTable table;
  const BlendCase& c = GetParam();
  EXPECT_EQ(BlendColors(&table, c.color1, c.color2, c.percentage), c.expected);
}

// The lambda at the end turns each row's name into the test's suffix, so names must stay unique
// and free of spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Examples, BlendColorsTest,
    ::testing::Values(
        // a division that rounded down would give green and blue 178
        BlendCase{"WhiteTowardsRedThirty", 0xFFFFFF, 0xFF, 30, 0xB3B3FF},
        BlendCase{"BlackToColourHalf", 0, 0x4080C0, 50, 0x204060},
        BlendCase{"ColourToBlackHalf", 0x4080C0, 0, 50, 0x204060},
        // rounding the negative quotient down would give (255, 2, 2)
        BlendCase{"NinetyNineKeepsThree", 0xFFFFFF, 0xFF, 99, 0x303FF},
        BlendCase{"BelowZeroIsFirst", 0x102030, 0xF0E0D0, -5, 0x102030},
        BlendCase{"AboveHundredIsSecond", 0x102030, 0xF0E0D0, 250, 0xF0E0D0},
        BlendCase{"HugePercentage", 0x102030, 0xF0E0D0, 2147483647, 0xF0E0D0},
        BlendCase{"TinyPercentage", 0x102030, 0xF0E0D0, -2147483647 - 1, 0x102030},
        // the top byte of a plain colour is dropped
        BlendCase{"SystemButtonFaceWithItself", static_cast<std::int32_t>(0x8000000F),
                  static_cast<std::int32_t>(0x8000000F), 50, 0xC8D0D4},
        // a colour that cannot be translated counts as black
        BlendCase{"UnknownSystemIndexIsBlack", static_cast<std::int32_t>(0x800000FF), 0xFFFFFF, 0, 0},
        BlendCase{"OtherTopByteIsBlack", 0x01000010, 0x000000, 100, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GetRGBTest, SplitsComponents) {
  const SystemColorTable table;
  // Starting at -1, which no channel can be, shows that the call writes all three outputs.
  std::int16_t r = -1, g = -1, b = -1;
  GetRGB(&table, r, g, b, 0xC08040);
  EXPECT_EQ(r, 64);
  EXPECT_EQ(g, 128);
  EXPECT_EQ(b, 192);
}

TEST(GetRGBTest, TranslatesSystemColoursAndReplacedEntries) {
  SystemColorTable table;
  std::int16_t r, g, b;
  GetRGB(&table, r, g, b, static_cast<std::int32_t>(0x80000005));  // window: white
  EXPECT_EQ((std::array{r, g, b}), (std::array<std::int16_t, 3>{255, 255, 255}));
  // Index 5 is the low part of 0x80000005, so the same argument must now give the replaced entry.
  table.Set(5, Color::FromRgb(1, 2, 3));
  GetRGB(&table, r, g, b, static_cast<std::int32_t>(0x80000005));
  EXPECT_EQ((std::array{r, g, b}), (std::array<std::int16_t, 3>{1, 2, 3}));
}

TEST(GetRGBTest, UntranslatableIsBlack) {
  std::int16_t r = 9, g = 9, b = 9;
  // Without a table a system colour has no translation, and the nines must still be overwritten
  // with zeros.
  GetRGB(nullptr, r, g, b, static_cast<std::int32_t>(0x8000000F));
  EXPECT_EQ((std::array{r, g, b}), (std::array<std::int16_t, 3>{0, 0, 0}));
}

TEST(ClampTest, LimitsToRange) {
  EXPECT_EQ(Clamp(5, 0, 3), 3);
  EXPECT_EQ(Clamp(-1, 0, 3), 0);
  EXPECT_EQ(Clamp(2.5f, 0, 3), 2.5f);
  // with Min above Max, Min wins below Min and Max everywhere else
  EXPECT_EQ(Clamp(1, 2, 0), 2);
  EXPECT_EQ(Clamp(5, 2, 0), 0);
}

TEST(ColorTest, PacksAndSplits) {
  constexpr Color c = Color::FromRgb(1, 255, 0);
  static_assert(c.Value() == 0xFF01);
  static_assert(Color::FromHex(0xD4D0C8) == Color(0xC8D0D4));
  static_assert(Color::System(15).IsSystem() && !Color::System(15).IsPlain());
  EXPECT_EQ(kMaskColor, c);
}

}  // namespace
}  // namespace vitrel
