// The style table against the painters it names: each row's facts are what
// its painter does.

#include <gtest/gtest.h>

#include <vitrel/render/face_cache.h>
#include <vitrel/render/rounded_face.h>
#include <vitrel/render/styles.h>
#include "tests/render_support.h"

namespace vitrel {
namespace {

TEST(StylesTest, EveryPublishedStyleHasOneRowFoundByItsNames) {
  for (std::size_t value = 0; value < std::size(kStyleNames); ++value) {
    const auto style = static_cast<eStyle>(value);
    ASSERT_NE(FindStyle(style), nullptr) << kStyleNames[value];
    EXPECT_EQ(NameOf(style), kStyleNames[value]);
  }
  for (const StyleRow& row : AllStyles()) {
    SCOPED_TRACE(*NameOf(row.style));
    EXPECT_EQ(FindStyle(row.style), &row);
    EXPECT_EQ(StyleFromName(row.shortName), row.style);
    EXPECT_EQ(StyleFromName(*NameOf(row.style)), row.style);
    EXPECT_EQ(DisplayName(row), *NameOf(row.style));
  }
  EXPECT_EQ(StyleFromName("CRYSTAL"), eStyle::Crystal);
  EXPECT_EQ(StyleFromName("xp_toolbarbutton"), eStyle::XP_ToolBarButton);
  EXPECT_EQ(StyleFromName("crystals"), std::nullopt);
  EXPECT_EQ(StyleFromName(""), std::nullopt);
  // A value outside the table paints nothing and fades toward the container.
  EXPECT_EQ(FindStyle(static_cast<eStyle>(AllStyles().size())), nullptr);
  EXPECT_EQ(FindStyle(static_cast<eStyle>(-1)), nullptr);
  EXPECT_EQ(DisabledFaceOf(static_cast<eStyle>(9)), DisabledFace::kContainer);
  EXPECT_EQ(HintedCornerRadius(static_cast<eStyle>(9), 40), std::nullopt);
}

TEST(StylesTest, TheCornerRuleIsTheRadiusThePainterTakes) {
  for (const StyleRow& row : AllStyles()) {
    for (const auto& [w, h] : {std::pair{60, 20}, std::pair{20, 60}, std::pair{7, 3}, std::pair{195, 119}}) {
      SCOPED_TRACE(std::string(*NameOf(row.style)) + " " + std::to_string(w) + "x" + std::to_string(h));
      const auto painted = test::Paint(row.paint, w, h, eState::eNormal);
      EXPECT_TRUE(painted->outcome.painted);
      EXPECT_EQ(painted->outcome.cornerRadius, CornerRadiusOf(row, w, h));
    }
    const RoundedFace* rounded = RoundedFaceOf(row.style);
    EXPECT_EQ(rounded == nullptr, PlannedFaceOf(row.style) != nullptr);
    EXPECT_EQ(HintedCornerRadius(row.style, 40), rounded != nullptr ? std::optional(40 / rounded->cornerParts) : std::nullopt);
    EXPECT_EQ(DisabledFaceOf(row.style), row.disabledFace);
    EXPECT_EQ(HintPad(row.style, false), row.hintPad);
    EXPECT_EQ(HintPad(row.style, true), kMinimumHintPad);
  }
}

TEST(StylesTest, OnlyAStyleThatReadsTheContainerColourShowsIt) {
  for (const StyleRow& row : AllStyles()) {
    for (const eState state : test::kAllStates) {
      SCOPED_TRACE(std::string(*NameOf(row.style)) + " " + std::string(*NameOf(state)));
      FaceView view = test::DefaultView(40, 16);
      view.containerBackColor = Color(0x123456);
      const auto blue = test::Paint(row.paint, view, state);
      view.containerBackColor = Color(0x654321);
      const auto brown = test::Paint(row.paint, view, state);
      EXPECT_EQ(blue->image() != brown->image(), row.readsContainerColor);
    }
  }
}

// A host weighs the caption's ink against the container's colour exactly
// where the face is that colour and nothing else: every pixel of it.
TEST(StylesTest, TheCaptionIsOverTheContainerExactlyWhereTheFaceIsTheContainer) {
  constexpr Color kContainer = Color::FromRgb(40, 44, 52);
  for (const StyleRow& row : AllStyles()) {
    for (const eState state : test::kAllStates) {
      SCOPED_TRACE(std::string(*NameOf(row.style)) + " " + std::string(*NameOf(state)));
      FaceView view = test::DefaultView(40, 16);
      view.containerBackColor = kContainer;
      const auto painted = test::Paint(row.paint, view, state);
      const Image& image = painted->image();
      bool allContainer = true;
      for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) allContainer &= image.At(x, y) == kContainer;
      }
      EXPECT_EQ(CaptionOverContainer(row.style, state), allContainer);
    }
  }
  EXPECT_FALSE(CaptionOverContainer(static_cast<eStyle>(9), eState::eNormal));
}

// A painter asked for a style whose row describes another kind of face
// refuses, instead of reading a radius or a plan the row does not have.
TEST(StylesTest, APainterRefusesAStyleOfAnotherKind) {
  Surface surface;
  ASSERT_TRUE(surface.SetWidth(40).IsOk());
  ASSERT_TRUE(surface.SetHeight(16).IsOk());
  const FaceView view = test::DefaultView(40, 16);
  PaintOutcome outcome;
  EXPECT_EQ(detail::DrawRoundedButton(surface, view, eState::eNormal, outcome, eStyle::XP_Button).Code(),
            StatusCode::kInvalidArgument);
  EXPECT_EQ(detail::DrawRoundedButton(surface, view, eState::eNormal, outcome, static_cast<eStyle>(9)).Code(),
            StatusCode::kInvalidArgument);
  const auto paintNothing = [](detail::PlannedPaint&, std::int32_t, std::int32_t) { return Status::Ok(); };
  EXPECT_EQ(detail::PaintPlannedFace(eStyle::Crystal, surface, view, outcome, paintNothing).Code(),
            StatusCode::kInvalidArgument);
  EXPECT_FALSE(outcome.painted);
  EXPECT_EQ(outcome.cornerRadius, std::nullopt);
}

}  // namespace
}  // namespace vitrel
