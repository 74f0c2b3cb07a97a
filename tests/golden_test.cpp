// Each style in each state, drawn through the whole control on the headless
// host, compared exactly with a stored image.
//
// After an intended change of look, regenerate the images with
//   VITREL_UPDATE_GOLDEN=1 build/tests/golden_test
// and review them. On a mismatch the test writes NAME.actual.png and
// NAME.diff.png (differing pixels red) beside NAME.png.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <vitrel/render/image_io.h>
#include "tests/support.h"

namespace vitrel {
namespace {

struct GoldenCase {
  eStyle style;
  eState state;
  bool withPicture;
  friend void PrintTo(const GoldenCase& c, std::ostream* os) { *os << *NameOf(c.style) << "/" << *NameOf(c.state); }
};

std::string Name(const GoldenCase& c) {
  return std::string(*NameOf(c.style)) + "-" + std::string(*NameOf(c.state)) + (c.withPicture ? "-picture" : "");
}

Image Draw(const GoldenCase& c) {
  headless::HeadlessHost host(test::Options(64, 24));
  MemoryPropertyBag bag;
  bag.Set("Style", static_cast<std::int32_t>(c.style));
  bag.Set("Caption", std::string("Ok"));
  if (c.withPicture) {
    bag.Set("Picture", BagPicture{test::RingPicture()});
    bag.Set("PictureAlignment", std::int32_t{2});
  }
  EXPECT_TRUE(host.Open(bag).IsOk());
  EXPECT_TRUE(host.Button().RefreshButton(c.state).IsOk());
  return host.Visible();
}

Image Difference(const Image& expected, const Image& actual) {
  Image diff = actual;
  for (int y = 0; y < actual.height; ++y) {
    for (int x = 0; x < actual.width; ++x) {
      const bool same = expected.Contains(x, y) && expected.At(x, y) == actual.At(x, y);
      const Color pixel = actual.At(x, y);
      const auto grey = static_cast<std::uint8_t>(((pixel.Red() + pixel.Green() + pixel.Blue()) / 3) / 3 + 170);
      diff.pixels[static_cast<std::size_t>(y * actual.width + x)] =
          same ? Color::FromRgb(grey, grey, grey) : Color::FromRgb(255, 0, 0);
    }
  }
  return diff;
}

class GoldenTest : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenTest, MatchesStoredImage) {
  const std::string base = std::string(VITREL_SOURCE_DIR) + "/tests/golden/" + Name(GetParam());
  const Image actual = Draw(GetParam());
  ASSERT_EQ(actual.width, 64);
  if (std::getenv("VITREL_UPDATE_GOLDEN") != nullptr) {
    ASSERT_TRUE(WritePng(actual, base + ".png").IsOk());
    return;
  }
  auto expected = ReadPng(base + ".png");
  ASSERT_TRUE(expected.IsOk()) << expected.GetStatus().Message();
  if (expected.Value() == actual) {
    std::filesystem::remove(base + ".actual.png");
    std::filesystem::remove(base + ".diff.png");
    return;
  }
  (void)WritePng(actual, base + ".actual.png");
  (void)WritePng(Difference(expected.Value(), actual), base + ".diff.png", MaskOutput::kKeep);
  ADD_FAILURE() << "image differs from " << base << ".png; see .actual.png and .diff.png beside it";
}

std::vector<GoldenCase> AllCases() {
  std::vector<GoldenCase> cases;
  for (const eStyle style : {eStyle::XP_Button, eStyle::XP_ToolBarButton, eStyle::Crystal, eStyle::IceBlock}) {
    for (const eState state : {eState::eNormal, eState::ePressed, eState::eFocus, eState::eHover, eState::eChecked}) {
      cases.push_back({style, state, false});
    }
    cases.push_back({style, eState::eNormal, true});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Styles, GoldenTest, ::testing::ValuesIn(AllCases()),
                         [](const auto& info) {
                           std::string name = Name(info.param);
                           std::erase(name, '-');
                           return name;
                         });

}  // namespace
}  // namespace vitrel
