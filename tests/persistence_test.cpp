// Storing and reloading the ten properties.

#include <gtest/gtest.h>

#include <vitrel/control/vitrel_button.h>
#include "tests/support.h"

namespace vitrel {
namespace {

using headless::HeadlessHost;

// A failed decode gives null here instead of a test failure, since the helper has no way to end
// the calling test.
PictureRef SomePicture() {
  auto picture = Picture::Decode(test::SolidPng(4, 4, 1, 2, 3), "p");
  return picture.IsOk() ? picture.Value() : nullptr;
}

// The read is called directly, not through Open, so the frame count and the change list at the end
// reflect the read alone.
TEST(ReadPropertiesTest, EmptyBagGivesTheDefaults) {
  HeadlessHost host(test::Options());
  MemoryPropertyBag empty;
  ASSERT_TRUE(host.Button().UserControl_ReadProperties(empty).IsOk());
  const VitrelButton& b = host.Button();
  EXPECT_EQ(b.Caption(), "VitrelButton");
  EXPECT_EQ(b.Picture(), nullptr);
  EXPECT_EQ(b.PictureAlignment(), eAlignment::PIC_TOP);
  EXPECT_EQ(b.Style(), eStyle::XP_Button);
  EXPECT_EQ(b.Checked(), 0);
  EXPECT_EQ(b.ColorButtonHover(), Color(0xFFC090));
  EXPECT_EQ(b.ColorButtonUp(), Color(0xE99950));
  EXPECT_EQ(b.ColorButtonDown(), Color(0xE99950));
  EXPECT_EQ(b.ColorBright(), Color(0xFFEDB0));
  EXPECT_EQ(b.DisplayHand(), 0);
  // The read sets the pointer even when DisplayHand is off. Tests in which no read gets as far as
  // DisplayHand expect 0 instead.
  EXPECT_EQ(host.MousePointer(), kPointerArrow);
  EXPECT_EQ(host.FrameCount(), 0);  // reading draws nothing
  // Loading values is not an edit, so nothing is reported to the host as changed.
  EXPECT_TRUE(host.Changes().empty());
}

// Each value set here differs from its default, so a property lost on the way through the bag
// would show up as the default in the second host.
TEST(ReadPropertiesTest, WriteThenReadReproducesAllTenValues) {
  HeadlessHost first(test::Options());
  MemoryPropertyBag empty;
  ASSERT_TRUE(first.Open(empty).IsOk());
  VitrelButton& a = first.Button();
  const PictureRef picture = SomePicture();
  ASSERT_TRUE(a.SetCaption("Grüße").IsOk());
  ASSERT_TRUE(a.SetPicture(picture).IsOk());
  // The casts put in bare numbers. The bag has to carry 9 and -4 as they are, neither clamped to a
  // named enumerator nor replaced by the default.
  ASSERT_TRUE(a.SetPictureAlignment(static_cast<eAlignment>(9)).IsOk());
  ASSERT_TRUE(a.SetStyle(static_cast<eStyle>(-4)).IsOk());
  ASSERT_TRUE(a.SetChecked(kTrue16).IsOk());
  ASSERT_TRUE(a.SetColorButtonHover(Color(0x8000000F)).IsOk());
  ASSERT_TRUE(a.SetColorButtonUp(Color(1)).IsOk());
  ASSERT_TRUE(a.SetColorButtonDown(Color(2)).IsOk());
  ASSERT_TRUE(a.SetColorBright(Color(0xFFFFFF)).IsOk());
  ASSERT_TRUE(a.SetDisplayHand(kTrue16).IsOk());
  MemoryPropertyBag bag;
  ASSERT_TRUE(a.UserControl_WriteProperties(bag).IsOk());

  HeadlessHost second(test::Options());
  ASSERT_TRUE(second.Button().UserControl_ReadProperties(bag).IsOk());
  const VitrelButton& b = second.Button();
  EXPECT_EQ(b.Caption(), "Grüße");
  EXPECT_EQ(b.Picture(), picture);
  EXPECT_EQ(static_cast<int>(b.PictureAlignment()), 9);
  EXPECT_EQ(static_cast<int>(b.Style()), -4);
  EXPECT_EQ(b.Checked(), kTrue16);
  EXPECT_EQ(b.ColorButtonHover(), Color(0x8000000F));
  EXPECT_EQ(b.ColorButtonUp(), Color(1));
  EXPECT_EQ(b.ColorButtonDown(), Color(2));
  EXPECT_EQ(b.ColorBright(), Color(0xFFFFFF));
  EXPECT_EQ(b.DisplayHand(), kTrue16);
  // The second host never had SetDisplayHand called, so the custom pointer can only come from the
  // read.
  EXPECT_EQ(second.MousePointer(), kPointerCustom);
}

TEST(WritePropertiesTest, DefaultsMayBeLeftOutButTheLastSixNeverAre) {
  HeadlessHost host(test::Options());
  MemoryPropertyBag empty;
  // Reading an empty bag first gives the button its defaults. Without this step it would still
  // hold its zero values, such as an empty caption, and the checks on omitted keys and on 0xE99950
  // would test something else.
  ASSERT_TRUE(host.Button().UserControl_ReadProperties(empty).IsOk());
  MemoryPropertyBag bag;
  ASSERT_TRUE(host.Button().UserControl_WriteProperties(bag).IsOk());
  for (const char* key : {"Caption", "Picture", "PictureAlignment", "Style"}) EXPECT_FALSE(bag.Contains(key)) << key;
  for (const char* key : {"Checked", "ColorButtonHover", "ColorButtonUp", "ColorButtonDown", "ColorBright", "DisplayHand"}) {
    EXPECT_TRUE(bag.Contains(key)) << key;
  }
  // The stored type matters as well as the value: a colour is written as a 32-bit integer and
  // Checked as a BagBool.
  EXPECT_EQ(*bag.Find("ColorButtonUp"), PropertyValue(std::int32_t{0xE99950}));
  EXPECT_EQ(*bag.Find("Checked"), PropertyValue(BagBool{0}));
  EXPECT_EQ(host.FrameCount(), 0);  // writing draws nothing
}

TEST(ReadPropertiesTest, DisplayHandTakesEffectOnlyWhenRead) {
  HeadlessHost host(test::Options());
  MemoryPropertyBag bag;
  bag.Set("DisplayHand", BagBool{kTrue16});
  ASSERT_TRUE(host.Open(bag).IsOk());
  EXPECT_EQ(host.MousePointer(), kPointerCustom);
  // The setter changes the property but leaves the pointer alone. The host shows the arrow only
  // after the new value has gone through a bag and been read back.
  ASSERT_TRUE(host.Button().SetDisplayHand(kFalse16).IsOk());
  EXPECT_EQ(host.MousePointer(), kPointerCustom);
  MemoryPropertyBag saved;
  ASSERT_TRUE(host.Button().UserControl_WriteProperties(saved).IsOk());
  ASSERT_TRUE(host.Button().UserControl_ReadProperties(saved).IsOk());
  EXPECT_EQ(host.MousePointer(), kPointerArrow);
}

// Each key is stored in a type other than the property's own, so every expectation below depends
// on a conversion made during the read.
TEST(ReadPropertiesTest, ConvertsStoredValuesOfOtherTypes) {
  HeadlessHost host(test::Options());
  MemoryPropertyBag bag;
  bag.Set("Caption", std::int16_t{42});
  // Blanks around the number are ignored, so this reads as 2, which is Crystal.
  bag.Set("Style", std::string(" 2 "));
  // True becomes -1 as a number, not 1.
  bag.Set("PictureAlignment", BagBool{kTrue16});
  // A nonzero number becomes kTrue16, so the 7 itself does not survive.
  bag.Set("Checked", std::int32_t{7});
  // The value lies above the largest signed 32-bit number and is taken as a bit pattern, which
  // keeps the high bit of the colour.
  bag.Set("ColorButtonUp", std::string("&H8000000F"));
  bag.Set("DisplayHand", std::string("true"));
  ASSERT_TRUE(host.Button().UserControl_ReadProperties(bag).IsOk());
  const VitrelButton& b = host.Button();
  EXPECT_EQ(b.Caption(), "42");
  EXPECT_EQ(b.Style(), eStyle::Crystal);
  EXPECT_EQ(static_cast<int>(b.PictureAlignment()), -1);
  EXPECT_EQ(b.Checked(), kTrue16);
  EXPECT_EQ(b.ColorButtonUp(), Color(0x8000000F));
  EXPECT_EQ(b.DisplayHand(), kTrue16);
}

struct BadKey {
  const char* key;
  PropertyValue value;
  // Makes GoogleTest print the key as the parameter instead of the bytes of the struct.
  friend void PrintTo(const BadKey& c, std::ostream* os) { *os << c.key; }
};

class BadValueTest : public ::testing::TestWithParam<BadKey> {};

// A value that cannot be converted ends the read at its key: the keys
// before it are read, the ones after it keep their previous values.
TEST_P(BadValueTest, EndsTheReadAtThatKey) {
  // This list must follow the order in which UserControl_ReadProperties reads its keys, because
  // the expectations are worked out from positions in it.
  static const char* const kOrder[] = {"Caption", "Picture", "PictureAlignment", "Style", "Checked",
                                       "ColorButtonHover", "ColorButtonUp", "ColorButtonDown", "ColorBright",
                                       "DisplayHand"};
  HeadlessHost host(test::Options());
  MemoryPropertyBag bag;
  // The three good values sit early, midway and late in the read order, at positions 0, 3 and 8,
  // to show how far the read got.
  bag.Set("Caption", std::string("Stored"));
  bag.Set("Style", std::int32_t{3});
  bag.Set("ColorBright", std::int32_t{5});
  // Set last, so that for Caption and Style the bad value takes the place of the good one.
  bag.Set(GetParam().key, GetParam().value);
  const Status status = host.Button().UserControl_ReadProperties(bag);
  ASSERT_EQ(status.Code(), StatusCode::kConversion);
  EXPECT_NE(status.Message().find(GetParam().key), std::string::npos) << status.Message();

  const VitrelButton& b = host.Button();
  // Position of the failing key, for example 3 for Style. Each key of the instantiation must be in
  // kOrder, as a match is the only thing that ends the loop.
  int failing = 0;
  while (std::string(kOrder[failing]) != GetParam().key) ++failing;
  const auto readBefore = [&](const char* key) {
    for (int i = 0; i < failing; ++i) {
      if (std::string(kOrder[i]) == key) return true;
    }
    return false;
  };
  // Unread properties keep the values from before the read, not the defaults: the caption is
  // empty, not "VitrelButton". With Checked failing at position 4, Caption and Style are read and
  // ColorBright is not.
  EXPECT_EQ(b.Caption(), readBefore("Caption") ? "Stored" : "");
  EXPECT_EQ(b.Style(), readBefore("Style") ? eStyle::IceBlock : eStyle::XP_Button);
  EXPECT_EQ(b.ColorBright(), readBefore("ColorBright") ? Color(5) : Color());
  EXPECT_EQ(host.MousePointer(), 0);  // never reached
}

// The values fail for different reasons: a picture is no text or boolean, a file name is no
// picture, an enumerator's name is no number, and 99999999999 does not fit 32 bits. The keys
// double as test names, so they must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(Keys, BadValueTest,
                         ::testing::Values(BadKey{"Caption", BagPicture{}},
                                           BadKey{"Picture", std::string("logo.png")},
                                           BadKey{"Style", std::string("Crystal")},
                                           BadKey{"Checked", std::string("maybe")},
                                           BadKey{"ColorButtonUp", std::string("99999999999")},
                                           BadKey{"DisplayHand", BagPicture{}}),
                         [](const auto& info) { return std::string(info.param.key); });

TEST(InitPropertiesTest, AtRunTimeKeepsZeroValues) {
  HeadlessHost host(test::Options());
  ASSERT_TRUE(host.Button().UserControl_InitProperties().IsOk());
  EXPECT_EQ(host.Button().ColorButtonUp(), Color());
  EXPECT_EQ(host.Button().Caption(), "");
}

TEST(InitPropertiesTest, AtDesignTimeSetsDefaultsAndClearsWithoutDrawing) {
  auto options = test::Options();
  // Outside user mode InitProperties fills in the defaults; the test above shows that at run time
  // it leaves the zero values.
  options.userMode = false;
  HeadlessHost host(options);
  ASSERT_TRUE(host.Button().UserControl_InitProperties().IsOk());
  const VitrelButton& b = host.Button();
  EXPECT_EQ(b.ColorButtonUp(), Color(0xE99950));
  EXPECT_EQ(b.ColorButtonDown(), Color(0xE99950));
  EXPECT_EQ(b.ColorButtonHover(), Color(0xFFC090));
  EXPECT_EQ(b.ColorBright(), Color(0xFFEDB0));
  EXPECT_EQ(b.Caption(), "VitrelButton");
  EXPECT_EQ(b.Style(), eStyle::XP_Button);
  EXPECT_EQ(host.FrameCount(), 0);
  EXPECT_EQ(host.MousePointer(), 0);
  EXPECT_TRUE(host.Changes().empty());
}

TEST(InitPropertiesTest, NewInstanceOpensAndDrawsWithTheDefaults) {
  auto options = test::Options(60, 24);
  options.userMode = false;
  HeadlessHost host(options);
  ASSERT_TRUE(host.OpenNew().IsOk());  // InitProperties, then Resize and Show
  // InitProperties draws nothing, as the test above checks, so the two frames come from Resize and
  // Show.
  EXPECT_EQ(host.FrameCount(), 2);
  EXPECT_EQ(host.Button().Caption(), "VitrelButton");
  EXPECT_EQ(host.MousePointer(), 0);  // only a read sets the pointer
}

TEST(PropertyBagTest, ConversionsFollowStoredTypes) {
  EXPECT_EQ(ToBagInt32(std::string("&HFFFFFFFF"), "k").Value(), -1);
  EXPECT_EQ(ToBagInt32(std::string("2.5"), "k").Value(), 2);   // nearest, ties to even
  EXPECT_EQ(ToBagInt32(std::string("-3.5"), "k").Value(), -4);
  // The C function strtod would accept "inf" and "0x10"; the conversion must refuse both, and
  // empty text too.
  EXPECT_FALSE(ToBagInt32(std::string("inf"), "k").IsOk());
  EXPECT_FALSE(ToBagInt32(std::string("0x10"), "k").IsOk());
  EXPECT_FALSE(ToBagInt32(std::string(""), "k").IsOk());
  EXPECT_EQ(ToBagBool(std::int32_t{0}, "k").Value(), 0);
  EXPECT_EQ(ToBagBool(std::string("FALSE"), "k").Value(), 0);
  EXPECT_EQ(ToBagString(BagBool{kTrue16}, "k").Value(), "True");
  // Integers of different widths compare by value, but text never equals a number, even when it
  // spells the same one.
  EXPECT_TRUE(SameValue(std::int16_t{0}, std::int32_t{0}));
  EXPECT_FALSE(SameValue(std::string("0"), std::int32_t{0}));
}

}  // namespace
}  // namespace vitrel
