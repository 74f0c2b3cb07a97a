// Captions in every script: shaping, display order, fallback faces, line
// breaks and control characters, measured and printed as the control does.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <vitrel/control/vitrel_button.h>
#include <vitrel/render/font.h>
#include <vitrel/render/surface.h>
#include "tests/support.h"

namespace vitrel {
namespace {

std::shared_ptr<const TextLayout> Lay(std::string_view text) { return test::SharedFont()->Layout(text); }

const LaidOutLine& OnlyLine(const TextLayout& layout) {
  EXPECT_EQ(layout.Lines().size(), 1u) << layout.Text();
  return layout.Lines().front();
}

std::vector<std::uint32_t> Clusters(const LaidOutLine& line) {
  std::vector<std::uint32_t> clusters;
  for (const PlacedGlyph& g : line.glyphs) clusters.push_back(g.cluster);
  return clusters;
}

std::vector<std::uint32_t> Indices(const LaidOutLine& line) {
  std::vector<std::uint32_t> indices;
  for (const PlacedGlyph& g : line.glyphs) indices.push_back(g.index);
  return indices;
}

bool HasInk(const Glyph& glyph) {
  return std::any_of(glyph.coverage.begin(), glyph.coverage.end(), [](std::uint8_t c) { return c != 0; });
}

// Every glyph is a real one, drawn from a face that has it, with ink.
void ExpectRealGlyphs(const LaidOutLine& line, const std::string& text) {
  ASSERT_FALSE(line.glyphs.empty()) << text;
  for (const PlacedGlyph& g : line.glyphs) {
    EXPECT_NE(g.index, 0u) << text << ": the missing-glyph box in " << test::SharedFont()->FaceFile(g.face);
    EXPECT_TRUE(HasInk(*g.glyph)) << text << ": glyph " << g.index;
  }
}

TEST(TextLayoutTest, HebrewRunsRightToLeft) {
  const auto layout = Lay("שלום");
  const LaidOutLine& line = OnlyLine(*layout);
  ExpectRealGlyphs(line, "Hebrew");
  // The last letter (final mem) stands leftmost.
  EXPECT_EQ(Clusters(line), (std::vector<std::uint32_t>{3, 2, 1, 0}));
  for (std::size_t i = 1; i < line.glyphs.size(); ++i) EXPECT_GT(line.glyphs[i].x, line.glyphs[i - 1].x);
}

TEST(TextLayoutTest, ArabicLettersJoin) {
  const auto word = Lay("سلام");
  const LaidOutLine& line = OnlyLine(*word);
  ExpectRealGlyphs(line, "Arabic");
  ASSERT_FALSE(line.glyphs.empty());
  EXPECT_EQ(line.glyphs.back().cluster, 0u);  // the first letter stands rightmost
  // Seen, first in the word, takes its initial form, not the form it has alone.
  const auto alone = Lay("س");
  ASSERT_EQ(OnlyLine(*alone).glyphs.size(), 1u);
  EXPECT_NE(line.glyphs.back().index, OnlyLine(*alone).glyphs[0].index);
  // A zero-width non-joiner between the letters keeps each one apart.
  const auto apart = Lay("س\u200C");
  EXPECT_EQ(OnlyLine(*apart).glyphs.back().index, OnlyLine(*alone).glyphs[0].index);
}

TEST(TextLayoutTest, DevanagariReordersAndFormsConjuncts) {
  const auto ka = Lay("क");
  ASSERT_EQ(OnlyLine(*ka).glyphs.size(), 1u);
  const std::uint32_t kaGlyph = OnlyLine(*ka).glyphs[0].index;
  ExpectRealGlyphs(OnlyLine(*ka), "ka");
  EXPECT_NE(OnlyLine(*ka).glyphs[0].face, 0) << "the default face has Devanagari: the test needs a fallback";

  // The vowel sign i is written after ka and drawn before it.
  const auto ki = Lay("कि");
  const LaidOutLine& kiLine = OnlyLine(*ki);
  ExpectRealGlyphs(kiLine, "ki");
  ASSERT_EQ(kiLine.glyphs.size(), 2u);
  EXPECT_NE(kiLine.glyphs[0].index, kaGlyph);
  EXPECT_EQ(kiLine.glyphs[1].index, kaGlyph);

  // ka, virama, ssa: one conjunct glyph.
  const auto kssa = Lay("क्ष");
  ExpectRealGlyphs(OnlyLine(*kssa), "kssa");
  EXPECT_EQ(OnlyLine(*kssa).glyphs.size(), 1u);
}

TEST(TextLayoutTest, CjkComesFromAFallbackFace) {
  const auto layout = Lay("保存");
  const LaidOutLine& line = OnlyLine(*layout);
  ExpectRealGlyphs(line, "CJK");
  ASSERT_EQ(line.glyphs.size(), 2u);
  EXPECT_NE(line.glyphs[0].face, 0);
  EXPECT_NE(test::SharedFont()->FaceFile(line.glyphs[0].face), test::SharedFont()->FilePath());
  EXPECT_GT(line.glyphs[1].x, line.glyphs[0].x);
}

TEST(TextLayoutTest, ACharacterNoFontHasDrawsTheMissingGlyphBox) {
  const auto layout = Lay("\u0378");  // unassigned
  const LaidOutLine& line = OnlyLine(*layout);
  ASSERT_EQ(line.glyphs.size(), 1u);
  EXPECT_EQ(line.glyphs[0].index, 0u);
  EXPECT_EQ(line.glyphs[0].face, 0);
  EXPECT_TRUE(HasInk(*line.glyphs[0].glyph));
  EXPECT_GT(line.width, 0);
}

TEST(TextLayoutTest, ACombiningMarkDrawsAsThePrecomposedCharacter) {
  const auto combined = Lay("Cafe\u0301"), precomposed = Lay("Café");
  EXPECT_EQ(Indices(OnlyLine(*combined)), Indices(OnlyLine(*precomposed)));
  EXPECT_EQ(OnlyLine(*combined).width, OnlyLine(*precomposed).width);
}

TEST(TextLayoutTest, KerningPairsMoveCloser) {
  const int apart = Lay("A")->Width() + Lay("V")->Width();
  EXPECT_LT(Lay("AV")->Width(), apart);
}

// The font keeps the texts it shaped last and hands them out again; a
// layout handed out stays whole after the font has moved on to others.
TEST(TextLayoutTest, ALayoutOutlivesTheFontsRecentTexts) {
  const auto held = Lay("Held caption");
  const std::vector<std::uint32_t> indices = Indices(OnlyLine(*held));
  for (int k = 0; k < 40; ++k) EXPECT_GT(Lay("text " + std::to_string(k))->Width(), 0);
  EXPECT_EQ(held->Text(), "Held caption");
  EXPECT_EQ(Indices(OnlyLine(*held)), indices);
  EXPECT_TRUE(HasInk(*OnlyLine(*held).glyphs[0].glyph));
  // Shaped again from nothing, and from what the font kept: the same.
  const auto again = Lay("Held caption"), kept = Lay("Held caption");
  EXPECT_EQ(Indices(OnlyLine(*again)), indices);
  EXPECT_EQ(OnlyLine(*kept).width, OnlyLine(*held).width);
}

struct MixedCase {
  const char* name;
  const char* text;
  std::vector<std::uint32_t> clusters;  // in display order
};

void PrintTo(const MixedCase& c, std::ostream* os) { *os << c.name; }

class MixedDirectionTest : public ::testing::TestWithParam<MixedCase> {};

TEST_P(MixedDirectionTest, RunsComeOutInReadingOrder) {
  const auto layout = Lay(GetParam().text);
  const LaidOutLine& line = OnlyLine(*layout);
  // Spaces are glyphs too; only the letters' order is compared.
  std::vector<std::uint32_t> letters;
  for (const PlacedGlyph& g : line.glyphs) {
    if (HasInk(*g.glyph)) letters.push_back(g.cluster);
  }
  EXPECT_EQ(letters, GetParam().clusters);
}

INSTANTIATE_TEST_SUITE_P(
    Bidi, MixedDirectionTest,
    ::testing::Values(
        // A line that starts in Latin runs left to right; the Hebrew word in it is reversed.
        MixedCase{"LatinFirst", "OK שלום", {0, 1, 6, 5, 4, 3}},
        // A line that starts in Hebrew runs right to left: the Latin word stands on the left, in its order.
        MixedCase{"HebrewFirst", "שלום OK", {5, 6, 3, 2, 1, 0}},
        // Digits keep their order inside right-to-left text.
        MixedCase{"NumberInHebrew", "שלום 12", {5, 6, 3, 2, 1, 0}},
        MixedCase{"ArabicThenLatin", "حفظ OK", {4, 5, 2, 1, 0}},
        // Embeddings: Hebrew at level 3 inside Latin at level 2 inside level 0; only
        // the Hebrew turns round.
        MixedCase{"NestedEmbedding", "x\u202Aab\u202Bשלום\u202C\u202C", {0, 2, 3, 8, 7, 6, 5}}),
    [](const auto& info) { return std::string(info.param.name); });

struct BreakCase {
  const char* name;
  const char* text;
  std::vector<int> glyphsPerLine;
};

void PrintTo(const BreakCase& c, std::ostream* os) { *os << c.name; }

class LineBreakTest : public ::testing::TestWithParam<BreakCase> {};

TEST_P(LineBreakTest, BreaksAtLineFeedsAndCarriageReturns) {
  const auto layout = Lay(GetParam().text);
  std::vector<int> counts;
  for (const LaidOutLine& line : layout->Lines()) counts.push_back(static_cast<int>(line.glyphs.size()));
  EXPECT_EQ(counts, GetParam().glyphsPerLine);
  const float lines = static_cast<float>(GetParam().glyphsPerLine.size());
  EXPECT_EQ(test::SharedFont()->TextHeight(GetParam().text), lines * static_cast<float>(test::SharedFont()->LineHeight()));
  EXPECT_EQ(layout->Height(), static_cast<int>(lines) * test::SharedFont()->LineHeight());
}

INSTANTIATE_TEST_SUITE_P(Breaks, LineBreakTest,
                         ::testing::Values(BreakCase{"LineFeed", "Ab\nC", {2, 1}},
                                           BreakCase{"CarriageReturnLineFeed", "Ab\r\nC", {2, 1}},
                                           BreakCase{"LoneCarriageReturn", "Ab\rC", {2, 1}},
                                           BreakCase{"CarriageReturnThenPair", "A\r\r\nC", {1, 0, 1}},
                                           BreakCase{"LineFeedThenCarriageReturn", "A\n\rC", {1, 0, 1}},
                                           BreakCase{"TrailingBreak", "A\r\n", {1, 0}},
                                           BreakCase{"LineSeparator", "Ab\u2028C", {2, 1}},
                                           BreakCase{"ParagraphSeparator", "Ab\u2029C", {2, 1}},
                                           BreakCase{"SeparatorsInARow", "A\u2028\u2029C", {1, 0, 1}},
                                           BreakCase{"SeparatorThenLineFeed", "A\u2029\nC", {1, 0, 1}},
                                           // The same lead bytes, other characters: no break.
                                           BreakCase{"Ellipsis", "A\u2026C", {3}},
                                           BreakCase{"TrailingLeadBytes", "A\xE2\x80", {3}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Other control characters draw nothing and take no width: the caption
// draws exactly as it does without them.
class ControlCharacterTest : public ::testing::TestWithParam<const char*> {};

TEST_P(ControlCharacterTest, DrawsNothingAndTakesNoWidth) {
  const std::string with = std::string("Ta") + GetParam() + "b";
  EXPECT_EQ(Indices(OnlyLine(*Lay(with))), Indices(OnlyLine(*Lay("Tab"))));
  EXPECT_EQ(test::SharedFont()->TextWidth(with), test::SharedFont()->TextWidth("Tab"));

  Surface plain(nullptr, test::SharedFont()), control(nullptr, test::SharedFont());
  for (Surface* surface : {&plain, &control}) {
    ASSERT_TRUE(surface->SetWidth(40).IsOk());
    ASSERT_TRUE(surface->SetHeight(20).IsOk());
    ASSERT_TRUE(surface->SetCurrentX(2).IsOk());
  }
  ASSERT_TRUE(plain.Print("Tab").IsOk());
  ASSERT_TRUE(control.Print(with).IsOk());
  EXPECT_EQ(plain.Pixels(), control.Pixels());
}

INSTANTIATE_TEST_SUITE_P(Controls, ControlCharacterTest,
                         ::testing::Values("\t", "\x01", "\x1b", "\x7f", "\xc2\x85", "\t\t\x0b\x0c"));

std::shared_ptr<Font> Styled(const TextStyle& style, const FontChoice& choice = {}) {
  auto loaded = Font::Load(choice, style);
  EXPECT_TRUE(loaded.IsOk()) << loaded.GetStatus().Message();
  return loaded.IsOk() ? loaded.Value() : test::SharedFont();
}

Image Printed(const std::shared_ptr<Font>& font, const std::string& text) {
  Surface surface(nullptr, font);
  EXPECT_TRUE(surface.SetWidth(160).IsOk());
  EXPECT_TRUE(surface.SetHeight(30).IsOk());
  EXPECT_TRUE(surface.SetBackColor(Color::FromRgb(255, 255, 255)).IsOk());
  EXPECT_TRUE(surface.SetCurrentX(4).IsOk());
  EXPECT_TRUE(surface.SetCurrentY(4).IsOk());
  EXPECT_TRUE(surface.Print(text).IsOk());
  return surface.Pixels();
}

// The default style is the font itself: the same object, every pixel alike.
TEST(TextStyleTest, TheDefaultStyleIsThePlainFont) {
  EXPECT_EQ(Styled(TextStyle{}), test::SharedFont());
  EXPECT_TRUE(Lay("Save All")->Lines().front().bars.empty());
  TextStyle spaced;
  spaced.letterSpacing = 1;
  EXPECT_NE(Styled(spaced), test::SharedFont());
}

// Values out of range are held within it: a layout of any style stays
// finite and the font is that of the value held.
TEST(TextStyleTest, ValuesOutOfRangeAreHeldWithinIt) {
  TextStyle wild;
  wild.letterSpacing = 1e300;
  wild.letterSpacingPercent = std::nan("");
  wild.wordSpacing = -1e300;
  wild.weight = 5000;
  wild.stretch = 7;
  wild.hinting = static_cast<Hinting>(200);
  wild.direction = static_cast<ParagraphDirection>(9);
  const auto font = Styled(wild);
  TextStyle held;
  held.letterSpacing = 1000;
  held.wordSpacing = -1000;
  held.weight = 1000;
  held.stretch = 50;
  EXPECT_EQ(font->Style(), held);
  EXPECT_EQ(font, Styled(held));
  const auto layout = font->Layout("a b c");
  EXPECT_EQ(layout->Width(), Styled(held)->Layout("a b c")->Width());
  EXPECT_GT(layout->Width(), 2000);
}

// Each style against the plain font, on one caption: the width it gives,
// the bars it draws, the face it prints with.
enum class Width { kExactly, kWider, kNarrower, kAny };

struct StyleCase {
  const char* name;
  TextStyle style;
  const char* text;
  Width width;
  int extraWidth;             // under kExactly
  std::vector<int> barSides;  // +1 below the baseline, -1 above
  const char* faceFile;       // the file it prints with ends so; null for the plain font's
};

void PrintTo(const StyleCase& c, std::ostream* os) { *os << c.name; }

TextStyle With(void (*set)(TextStyle&)) {
  TextStyle style;
  set(style);
  return style;
}

class TextStyleCaseTest : public ::testing::TestWithParam<StyleCase> {};

TEST_P(TextStyleCaseTest, SetsTheCaptionAsAsked) {
  const StyleCase& c = GetParam();
  const auto font = Styled(c.style);
  const auto plain = Lay(c.text);
  const auto styled = font->Layout(c.text);
  const int extra = styled->Width() - plain->Width();
  switch (c.width) {
    case Width::kExactly: EXPECT_EQ(extra, c.extraWidth); break;
    case Width::kWider: EXPECT_GT(extra, 0); break;
    case Width::kNarrower: EXPECT_LT(extra, 0); break;
    case Width::kAny: break;
  }
  std::vector<int> sides;
  for (const LineBar& bar : OnlyLine(*styled).bars) {
    EXPECT_GE(bar.thickness, 1);
    sides.push_back(bar.y >= 0 ? 1 : -1);
  }
  EXPECT_EQ(sides, c.barSides);
  const std::string file = font->FilePath(), wanted = c.faceFile != nullptr ? c.faceFile : test::SharedFont()->FilePath();
  EXPECT_EQ(file.substr(file.size() - std::min(file.size(), wanted.size())), wanted);
  // Whatever changes, the printed caption shows it.
  EXPECT_NE(Printed(font, c.text), Printed(test::SharedFont(), c.text));
}

INSTANTIATE_TEST_SUITE_P(
    Styles, TextStyleCaseTest,
    ::testing::Values(
        // Three clusters, two pixels after each.
        StyleCase{"LetterSpacing", With([](TextStyle& s) { s.letterSpacing = 2; }), "Sav", Width::kExactly, 6, {},
                  nullptr},
        StyleCase{"LetterSpacingPercent", With([](TextStyle& s) { s.letterSpacingPercent = 150; }), "Save",
                  Width::kWider, 0, {}, nullptr},
        StyleCase{"LetterSpacingNarrower", With([](TextStyle& s) { s.letterSpacingPercent = 80; }), "Save",
                  Width::kNarrower, 0, {}, nullptr},
        // Two spaces, a no-break one among them, five pixels more each.
        StyleCase{"WordSpacing", With([](TextStyle& s) { s.wordSpacing = 5; }), "a b\u00A0c", Width::kExactly, 10, {},
                  nullptr},
        // The face's kerning pair draws A and V closer.
        StyleCase{"KerningOff", With([](TextStyle& s) { s.kerning = false; }), "AVAV", Width::kWider, 0, {}, nullptr},
        StyleCase{"Underline", With([](TextStyle& s) { s.underline = true; }), "Save", Width::kExactly, 0, {1},
                  nullptr},
        StyleCase{"StrikeOut", With([](TextStyle& s) { s.strikeOut = true; }), "Save", Width::kExactly, 0, {-1},
                  nullptr},
        StyleCase{"BothLines", With([](TextStyle& s) { s.underline = s.strikeOut = true; }), "Save", Width::kExactly,
                  0, {1, -1}, nullptr},
        StyleCase{"Bold", With([](TextStyle& s) { s.weight = 700; }), "Save", Width::kWider, 0, {}, "Sans-Bold.ttf"},
        StyleCase{"Light", With([](TextStyle& s) { s.weight = 200; }), "Save", Width::kAny, 0, {},
                  "Sans-ExtraLight.ttf"},
        StyleCase{"Condensed", With([](TextStyle& s) { s.stretch = 87; }), "Save All", Width::kNarrower, 0, {},
                  "SansCondensed.ttf"},
        // Advances no longer rounded to whole pixels, outlines not fitted to them.
        StyleCase{"Unhinted", With([](TextStyle& s) { s.hinting = Hinting::kNone; }), "Save All Items", Width::kAny,
                  0, {}, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// A line's paragraph direction: its own first strong character's where it
// has one, else the neutral direction; or the one set.
struct DirectionCase {
  const char* name;
  ParagraphDirection direction;
  ParagraphDirection neutral;
  const char* text;
  std::vector<std::uint32_t> clusters;
};

void PrintTo(const DirectionCase& c, std::ostream* os) { *os << c.name; }

class ParagraphDirectionTest : public ::testing::TestWithParam<DirectionCase> {};

TEST_P(ParagraphDirectionTest, OrdersTheLineAsItsParagraph) {
  const DirectionCase& c = GetParam();
  TextStyle style;
  style.direction = c.direction;
  style.neutralDirection = c.neutral;
  EXPECT_EQ(Clusters(OnlyLine(*Styled(style)->Layout(c.text))), c.clusters);
}

constexpr auto kAuto = ParagraphDirection::kAuto;
constexpr auto kLtr = ParagraphDirection::kLeftToRight;
constexpr auto kRtl = ParagraphDirection::kRightToLeft;

INSTANTIATE_TEST_SUITE_P(
    Directions, ParagraphDirectionTest,
    ::testing::Values(
        DirectionCase{"AutoHebrewFirst", kAuto, kLtr, "שלום OK", {5, 6, 4, 3, 2, 1, 0}},
        DirectionCase{"AutoLatinFirstInARightToLeftLayout", kAuto, kRtl, "OK שלום", {0, 1, 2, 6, 5, 4, 3}},
        // No strong character: the neutral direction decides.
        DirectionCase{"NeutralLeftToRight", kAuto, kLtr, "1 + 2", {0, 1, 2, 3, 4}},
        DirectionCase{"NeutralRightToLeft", kAuto, kRtl, "1 + 2", {4, 3, 2, 1, 0}},
        // Set: the layout decides whatever the text.
        DirectionCase{"SetRightToLeft", kRtl, kLtr, "OK שלום", {6, 5, 4, 3, 2, 0, 1}},
        DirectionCase{"SetLeftToRight", kLtr, kRtl, "שלום OK", {3, 2, 1, 0, 4, 5, 6}}),
    [](const auto& info) { return std::string(info.param.name); });

// Lines of several: each starts at the left where its paragraph runs left to
// right, and ends under the widest line's end where it runs right to left.
struct AlignmentCase {
  const char* name;
  ParagraphDirection direction;
  ParagraphDirection neutral;
  const char* text;
  std::vector<bool> rightToLeft;  // each line's paragraph
};

void PrintTo(const AlignmentCase& c, std::ostream* os) { *os << c.name; }

class LineAlignmentTest : public ::testing::TestWithParam<AlignmentCase> {};

TEST_P(LineAlignmentTest, ARightToLeftLineEndsWhereTheWidestDoes) {
  const AlignmentCase& c = GetParam();
  TextStyle style;
  style.direction = c.direction;
  style.neutralDirection = c.neutral;
  const auto layout = Styled(style)->Layout(c.text);
  ASSERT_EQ(layout->Lines().size(), c.rightToLeft.size());
  for (std::size_t i = 0; i < c.rightToLeft.size(); ++i) {
    const LaidOutLine& line = layout->Lines()[i];
    EXPECT_EQ(line.left, c.rightToLeft[i] ? layout->Width() - line.width : 0) << "line " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, LineAlignmentTest,
    ::testing::Values(
        AlignmentCase{"LatinLinesStartAtTheLeft", kAuto, kLtr, "Save\nSave all", {false, false}},
        AlignmentCase{"HebrewLinesEndAtTheRight", kAuto, kLtr, "שלום\nשלום עולם", {true, true}},
        AlignmentCase{"EachLineByItsOwnParagraph", kAuto, kLtr, "Save all files\u2028שלום\nOK", {false, true, false}},
        AlignmentCase{"HebrewFirstLineWithLatin", kAuto, kLtr, "שלום OK\nSave all files", {true, false}},
        // No strong character: the neutral direction decides.
        AlignmentCase{"NeutralLinesInARightToLeftLayout", kAuto, kRtl, "1\n1 + 2 + 3", {true, true}},
        AlignmentCase{"NeutralLinesInALeftToRightLayout", kAuto, kLtr, "1\n1 + 2 + 3", {false, false}},
        // Set: the layout decides whatever the text.
        AlignmentCase{"SetRightToLeft", kRtl, kLtr, "Save\nSave all", {true, true}},
        AlignmentCase{"SetLeftToRight", kLtr, kRtl, "שלום\nשלום עולם", {false, false}},
        AlignmentCase{"EmptyLineIsNoParagraph", kRtl, kLtr, "Save\n\nSave all", {true, false, true}}),
    [](const auto& info) { return std::string(info.param.name); });

// An emoji whose only font is a colour bitmap font: drawn in its colours,
// scaled from the font's strike to about the caption's size.
TEST(ColourGlyphTest, AnEmojiDrawsInColourAtTheCaptionsSize) {
  const auto layout = Lay("\U0001F355");
  const LaidOutLine& line = OnlyLine(*layout);
  ASSERT_EQ(line.glyphs.size(), 1u);
  const PlacedGlyph& placed = line.glyphs.front();
  EXPECT_NE(placed.index, 0u);
  const Glyph& glyph = *placed.glyph;
  ASSERT_FALSE(glyph.colour.empty()) << test::SharedFont()->FaceFile(placed.face);
  const int size = test::SharedFont()->LineHeight();
  EXPECT_GE(glyph.rows, size / 2);
  EXPECT_LE(glyph.rows, size * 3 / 2);
  EXPECT_GE(line.width, size / 2);
  EXPECT_LE(line.width, size * 2);
  // Somewhere a pixel neither black, white nor grey: the face's yellow.
  const Image image = Printed(test::SharedFont(), "\U0001F355");
  EXPECT_TRUE(std::any_of(image.pixels.begin(), image.pixels.end(), [](Color pixel) {
    return pixel.Red() > pixel.Blue() + 60 && pixel.Green() > pixel.Blue() + 30;
  }));
  // Beside ordinary text it keeps its place in the line.
  const auto mixed = Lay("OK \U0001F355!");
  EXPECT_EQ(Clusters(OnlyLine(*mixed)), (std::vector<std::uint32_t>{0, 1, 2, 3, 4}));
}

TEST(FontSharingTest, TheSameChoiceGivesTheSameFont) {
  auto first = Font::Load();
  auto second = Font::Load(FontChoice{});
  ASSERT_TRUE(first.IsOk() && second.IsOk());
  EXPECT_EQ(first.Value(), second.Value());
  auto larger = Font::Load(FontChoice{.pointSize = 12});
  ASSERT_TRUE(larger.IsOk());
  EXPECT_NE(larger.Value(), first.Value());
  EXPECT_GT(larger.Value()->LineHeight(), first.Value()->LineHeight());
  // The file opened directly at that size shares its face's glyphs.
  auto file = Font::LoadFile(first.Value()->FilePath(), 8.0, 96);
  ASSERT_TRUE(file.IsOk());
  const auto a = first.Value()->Layout("Vitrel"), b = file.Value()->Layout("Vitrel");
  ASSERT_EQ(a->Lines()[0].glyphs.size(), b->Lines()[0].glyphs.size());
  for (std::size_t i = 0; i < a->Lines()[0].glyphs.size(); ++i) {
    EXPECT_EQ(a->Lines()[0].glyphs[i].glyph, b->Lines()[0].glyphs[i].glyph);
  }
}

TEST(FontSharingTest, BadSizesAndFilesAreClearErrors) {
  EXPECT_EQ(Font::Load(FontChoice{.pointSize = 0}).GetStatus().Code(), StatusCode::kInvalidArgument);
  EXPECT_EQ(Font::LoadFile("/nonexistent/font.ttf", 8, 96).GetStatus().Code(), StatusCode::kIoError);
}

// Captions made to be costly: the layout keeps at most kMaxMarksPerBase
// attached characters after a base and kMaxLaidOutCharacters in all, and
// lays out and draws exactly what it keeps, so each case lays out and
// draws like the caption written short.
struct HostileCaption {
  const char* name;
  std::string caption;
  std::string kept;
};

void PrintTo(const HostileCaption& c, std::ostream* os) { *os << c.name; }

std::string Repeat(std::string_view piece, std::size_t count) {
  std::string out;
  out.reserve(piece.size() * count);
  for (std::size_t i = 0; i < count; ++i) out += piece;
  return out;
}

const std::string kAcute = "\u0301", kDiaeresis = "\u0308", kJoiner = "\u200D", kEmojiStyle = "\uFE0F";

class HostileCaptionTest : public ::testing::TestWithParam<HostileCaption> {};

TEST_P(HostileCaptionTest, LaysOutAndDrawsWhatIsKept) {
  const HostileCaption& c = GetParam();
  const auto hostile = Lay(c.caption), kept = Lay(c.kept);
  ASSERT_EQ(hostile->Lines().size(), kept->Lines().size());
  for (std::size_t l = 0; l < kept->Lines().size(); ++l) {
    const LaidOutLine &a = hostile->Lines()[l], &b = kept->Lines()[l];
    EXPECT_EQ(Indices(a), Indices(b)) << "line " << l;
    EXPECT_EQ(Clusters(a), Clusters(b)) << "line " << l;
    EXPECT_EQ(a.width, b.width) << "line " << l;
  }
  EXPECT_EQ(hostile->Width(), kept->Width());

  Surface drawn(nullptr, test::SharedFont()), expected(nullptr, test::SharedFont());
  for (Surface* surface : {&drawn, &expected}) {
    ASSERT_TRUE(surface->SetWidth(60).IsOk());
    ASSERT_TRUE(surface->SetHeight(40).IsOk());
    ASSERT_TRUE(surface->SetCurrentX(4).IsOk());
    ASSERT_TRUE(surface->SetCurrentY(4).IsOk());
  }
  ASSERT_TRUE(drawn.Print(c.caption).IsOk());
  ASSERT_TRUE(expected.Print(c.kept).IsOk());
  EXPECT_EQ(drawn.Pixels(), expected.Pixels());
}

INSTANTIATE_TEST_SUITE_P(
    Limits, HostileCaptionTest,
    ::testing::Values(
        HostileCaption{"ManyMarksOnOneLetter", "a" + Repeat(kAcute, 200000), "a" + Repeat(kAcute, kMaxMarksPerBase)},
        HostileCaption{"MarksUpToTheLimitStay", "a" + Repeat(kAcute, kMaxMarksPerBase) + "b",
                       "a" + Repeat(kAcute, kMaxMarksPerBase) + "b"},
        HostileCaption{"TheMarkPastTheLimitGoes", "a" + Repeat(kAcute, kMaxMarksPerBase + 1) + "b",
                       "a" + Repeat(kAcute, kMaxMarksPerBase) + "b"},
        HostileCaption{"ManyMarksOnManyLetters", Repeat("e" + Repeat(kDiaeresis, 40), 1500),
                       Repeat("e" + Repeat(kDiaeresis, kMaxMarksPerBase), 1500)},
        HostileCaption{"MarksBeforeAnyLetter", Repeat(kAcute, 100000) + "x", Repeat(kAcute, kMaxMarksPerBase) + "x"},
        HostileCaption{"LongRunOfJoiners", "\U0001F468" + Repeat(kJoiner, 100000) + "\U0001F469",
                       "\U0001F468" + Repeat(kJoiner, kMaxMarksPerBase) + "\U0001F469"},
        HostileCaption{"LongRunOfVariationSelectors", "\u263A" + Repeat(kEmojiStyle, 100000),
                       "\u263A" + Repeat(kEmojiStyle, kMaxMarksPerBase)},
        HostileCaption{"JoinersAndMarksCountTogether", "a" + Repeat(kAcute + kJoiner, 50000),
                       "a" + Repeat(kAcute + kJoiner, kMaxMarksPerBase / 2)},
        HostileCaption{"ControlCharactersDoNotCount", "a" + Repeat(kAcute + "\t", kMaxMarksPerBase) + kAcute,
                       "a" + Repeat(kAcute, kMaxMarksPerBase)},
        HostileCaption{"MarksOnEveryLine", "a" + Repeat(kAcute, 5000) + "\nb" + Repeat(kDiaeresis, 5000),
                       "a" + Repeat(kAcute, kMaxMarksPerBase) + "\nb" + Repeat(kDiaeresis, kMaxMarksPerBase)},
        HostileCaption{"HugePlainCaption", std::string(400000, 'x'), std::string(kMaxLaidOutCharacters, 'x')},
        HostileCaption{"TheTotalSpansLines", std::string(40000, 'x') + "\n" + std::string(40000, 'y') + "\nz",
                       std::string(40000, 'x') + "\n" + std::string(kMaxLaidOutCharacters - 40000, 'y') + "\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// The same captions on the headless host: each draws what a reader expects,
// checked against a caption that draws alike only when it does.
struct HostCase {
  const char* name;
  const char* caption;
  const char* other;
  bool same;
};

void PrintTo(const HostCase& c, std::ostream* os) { *os << c.name; }

class HostCaptionTest : public ::testing::TestWithParam<HostCase> {
 protected:
  Image Draw(const std::string& caption) {
    headless::HeadlessHost host(test::Options(120, 40));
    MemoryPropertyBag empty;
    EXPECT_TRUE(host.Open(empty).IsOk());
    EXPECT_TRUE(host.Button().SetCaption(caption).IsOk());
    return host.Visible();
  }
};

TEST_P(HostCaptionTest, DrawsAsAReaderExpects) {
  const HostCase& c = GetParam();
  const Image drawn = Draw(c.caption);
  EXPECT_NE(drawn, Draw(""));  // something is printed
  EXPECT_EQ(drawn == Draw(c.other), c.same);
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, HostCaptionTest,
    ::testing::Values(
        // Shaped glyphs: two missing-glyph boxes would draw alike.
        HostCase{"CjkFallback", "保存", "\u0378\u0378", false},
        HostCase{"DevanagariFallback", "नमस्ते", "\u0378\u0378\u0378\u0378\u0378\u0378", false},
        // Displayed right to left: the letters forced left to right in reverse draw the same.
        HostCase{"HebrewOrder", "שלום", "\u202Dםולש\u202C", true},
        HostCase{"MixedOrder", "OK שלום", "OK \u202Dםולש\u202C", true},
        // Joined: the letters kept apart draw otherwise.
        HostCase{"ArabicJoined", "سلام", "س\u200Cل\u200Cا\u200Cم", false},
        HostCase{"LatinMark", "Cafe\u0301", "Café", true},
        HostCase{"TabDrawsNothing", "Save\tAll", "SaveAll", true},
        HostCase{"LineSeparatorBreaks", "Save\u2028All", "Save\nAll", true},
        HostCase{"ParagraphSeparatorBreaks", "Save\u2029All", "Save\r\nAll", true},
        // In colour: the missing-glyph box would draw otherwise.
        HostCase{"ColourEmoji", "\U0001F355", "\u0378", false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vitrel
