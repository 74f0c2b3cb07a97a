// Captions in every script: shaping, display order, fallback faces, line
// breaks and control characters, measured and printed as the control does.

#include <gtest/gtest.h>

#include <algorithm>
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
                                           BreakCase{"TrailingBreak", "A\r\n", {1, 0}}),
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
        HostCase{"TabDrawsNothing", "Save\tAll", "SaveAll", true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vitrel
