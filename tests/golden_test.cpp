// Each style in each state, drawn through the whole control on the headless
// host, compared exactly with a stored image.
//
// After an intended change of look, draw the images anew with
//   VITREL_UPDATE_GOLDEN=1 build/tests/golden_test
// which writes them into the build tree (build/tests/golden/updated/) and
// prints each path; review them, then copy them over tests/golden/ by hand.
// On a mismatch the test writes NAME.actual.png and NAME.diff.png
// (differing pixels red) into build/tests/golden/failed/. The sources
// change only by that copy.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>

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

// Where a run writes: a folder of the build tree, made on first use.
std::string OutputPath(const char* folder, const std::string& file) {
  const std::filesystem::path dir = std::filesystem::path(VITREL_GOLDEN_OUTPUT) / folder;
  std::filesystem::create_directories(dir);
  return (dir / file).string();
}

TEST_P(GoldenTest, MatchesStoredImage) {
  const std::string name = Name(GetParam());
  const std::string stored = std::string(VITREL_SOURCE_DIR) + "/tests/golden/" + name + ".png";
  const Image actual = Draw(GetParam());
  ASSERT_EQ(actual.width, 64);
  if (std::getenv("VITREL_UPDATE_GOLDEN") != nullptr) {
    const std::string updated = OutputPath("updated", name + ".png");
    ASSERT_TRUE(WritePng(actual, updated).IsOk());
    std::cout << "golden image written to " << updated << "\n";
    return;
  }
  auto expected = ReadPng(stored);
  ASSERT_TRUE(expected.IsOk()) << expected.GetStatus().Message();
  const std::string actualPath = OutputPath("failed", name + ".actual.png");
  const std::string diffPath = OutputPath("failed", name + ".diff.png");
  if (expected.Value() == actual) {
    std::filesystem::remove(actualPath);
    std::filesystem::remove(diffPath);
    return;
  }
  (void)WritePng(actual, actualPath);
  (void)WritePng(Difference(expected.Value(), actual), diffPath, MaskOutput::kKeep);
  ADD_FAILURE() << "image differs from " << stored << "; see " << actualPath << " and " << diffPath;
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
