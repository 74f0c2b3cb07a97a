// The caption as a Qt font and a Qt layout direction ask: each property of
// the widget's QFont set in the caption, and the widget's direction for a
// caption with no strong character of its own.

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QTest>
#include <QWidget>
#include <functional>

#include <vitrel/host/qt/vitrel_widget.h>
#include <vitrel/host/qtgui/buffer_font.h>
#include <vitrel/render/font.h>
#include "tests/qt/qt_support.h"

namespace vitrel::qt {
namespace {

struct QFontCase {
  const char* name;
  std::function<void(QFont&)> set;
  std::function<void(TextStyle&)> expected;  // at two device pixels to a pixel
};

void PrintTo(const QFontCase& c, std::ostream* os) { *os << c.name; }

class QFontMappingTest : public ::testing::TestWithParam<QFontCase> {};

TEST_P(QFontMappingTest, EachPropertyReachesTheCaptionsStyle) {
  QFont font(QStringLiteral("DejaVu Sans"), 9);
  GetParam().set(font);
  TextStyle expected;
  GetParam().expected(expected);
  EXPECT_EQ(CaptionStyleFor(font, 2.0), expected);
  // And the font the buffer prints with has it.
  const auto buffer = BufferFontFor(font, 96, 2.0);
  ASSERT_NE(buffer, nullptr);
  EXPECT_EQ(buffer->Style(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Properties, QFontMappingTest,
    ::testing::Values(
        QFontCase{"Plain", [](QFont&) {}, [](TextStyle&) {}},
        // Absolute spacing is in the widget's pixels: twice as many device pixels.
        QFontCase{"LetterSpacingAbsolute", [](QFont& f) { f.setLetterSpacing(QFont::AbsoluteSpacing, 1.5); },
                  [](TextStyle& s) { s.letterSpacing = 3.0; }},
        QFontCase{"LetterSpacingPercent", [](QFont& f) { f.setLetterSpacing(QFont::PercentageSpacing, 120); },
                  [](TextStyle& s) { s.letterSpacingPercent = 120; }},
        QFontCase{"LetterSpacingHundredPercent", [](QFont& f) { f.setLetterSpacing(QFont::PercentageSpacing, 100); },
                  [](TextStyle&) {}},
        QFontCase{"WordSpacing", [](QFont& f) { f.setWordSpacing(4); }, [](TextStyle& s) { s.wordSpacing = 8.0; }},
        QFontCase{"Light", [](QFont& f) { f.setWeight(QFont::Light); }, [](TextStyle& s) { s.weight = 300; }},
        QFontCase{"DemiBold", [](QFont& f) { f.setWeight(QFont::DemiBold); }, [](TextStyle& s) { s.weight = 600; }},
        QFontCase{"Bold", [](QFont& f) { f.setBold(true); }, [](TextStyle& s) { s.weight = 700; }},
        QFontCase{"Condensed", [](QFont& f) { f.setStretch(QFont::Condensed); },
                  [](TextStyle& s) { s.stretch = 75; }},
        QFontCase{"Unstretched", [](QFont& f) { f.setStretch(QFont::Unstretched); }, [](TextStyle&) {}},
        QFontCase{"Underline", [](QFont& f) { f.setUnderline(true); }, [](TextStyle& s) { s.underline = true; }},
        QFontCase{"StrikeOut", [](QFont& f) { f.setStrikeOut(true); }, [](TextStyle& s) { s.strikeOut = true; }},
        QFontCase{"KerningOff", [](QFont& f) { f.setKerning(false); }, [](TextStyle& s) { s.kerning = false; }},
        QFontCase{"NoHinting", [](QFont& f) { f.setHintingPreference(QFont::PreferNoHinting); },
                  [](TextStyle& s) { s.hinting = Hinting::kNone; }},
        QFontCase{"VerticalHinting", [](QFont& f) { f.setHintingPreference(QFont::PreferVerticalHinting); },
                  [](TextStyle& s) { s.hinting = Hinting::kVertical; }},
        QFontCase{"FullHinting", [](QFont& f) { f.setHintingPreference(QFont::PreferFullHinting); },
                  [](TextStyle& s) { s.hinting = Hinting::kFull; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(QFontMappingTest, TheGeneralFontKeepsTheControlsOwnFont) {
  const QFont general = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  EXPECT_EQ(BufferFontFor(general, 96), Font::Load().Value());
}

TEST(QFontMappingTest, DirectionFollowsTheLayout) {
  const QFont font(QStringLiteral("DejaVu Sans"), 9);
  const TextStyle own = CaptionStyleFor(font, 1.0, {Qt::RightToLeft, false});
  EXPECT_EQ(own.direction, ParagraphDirection::kAuto);
  EXPECT_EQ(own.neutralDirection, ParagraphDirection::kRightToLeft);
  const TextStyle always = CaptionStyleFor(font, 1.0, {Qt::RightToLeft, true});
  EXPECT_EQ(always.direction, ParagraphDirection::kRightToLeft);
  EXPECT_EQ(CaptionStyleFor(font, 1.0, {Qt::LeftToRight, true}).direction, ParagraphDirection::kLeftToRight);
}

// The widget's frame for a caption in a font and a direction.
QImage FrameOf(const QString& caption, const std::function<void(VitrelWidget&)>& set = {}) {
  QWidget window;
  window.resize(200, 80);
  auto* button = new VitrelWidget(&window);
  button->setGeometry(20, 20, 160, 40);
  button->setCaption(caption);
  // Only the caption may differ between two frames: the button takes no
  // focus (the window would give its only button the focus, and the focus
  // look comes with a tick, whenever the machine lets it come), and the
  // frames are taken past the first tick.
  button->setFocusPolicy(Qt::NoFocus);
  EXPECT_TRUE(test::ShowPastTheFirstTick(window, *button, QPoint(-10, -10)));
  if (set) set(*button);
  QCoreApplication::processEvents();
  EXPECT_TRUE(button->lastStatus().IsOk()) << button->lastStatus().Message();
  return button->frame();
}

struct WidgetCase {
  const char* name;
  const char* caption;
  std::function<void(VitrelWidget&)> set;
  bool same;  // draws as the plain widget does
};

void PrintTo(const WidgetCase& c, std::ostream* os) { *os << c.name; }

class WidgetCaptionStyleTest : public ::testing::TestWithParam<WidgetCase> {};

TEST_P(WidgetCaptionStyleTest, TheFrameShowsTheFontAndDirection) {
  const WidgetCase& c = GetParam();
  const QString caption = QString::fromUtf8(c.caption);
  EXPECT_EQ(FrameOf(caption, c.set) == FrameOf(caption), c.same);
}

void WithFont(VitrelWidget& w, void (*set)(QFont&)) {
  QFont font = w.font();
  set(font);
  w.setFont(font);
}

INSTANTIATE_TEST_SUITE_P(
    Widget, WidgetCaptionStyleTest,
    ::testing::Values(
        WidgetCase{"Underline", "Save",
                   [](VitrelWidget& w) { WithFont(w, [](QFont& f) { f.setUnderline(true); }); }, false},
        WidgetCase{"StrikeOut", "Save",
                   [](VitrelWidget& w) { WithFont(w, [](QFont& f) { f.setStrikeOut(true); }); }, false},
        WidgetCase{"LetterSpacing", "Save",
                   [](VitrelWidget& w) {
                     WithFont(w, [](QFont& f) { f.setLetterSpacing(QFont::AbsoluteSpacing, 2); });
                   },
                   false},
        // A caption of no strong character runs as the widget's layout.
        WidgetCase{"NeutralRightToLeft", "1 + 2", [](VitrelWidget& w) { w.setLayoutDirection(Qt::RightToLeft); },
                   false},
        // One with its own strong characters keeps its own direction.
        WidgetCase{"LatinRightToLeft", "OK 12", [](VitrelWidget& w) { w.setLayoutDirection(Qt::RightToLeft); },
                   true},
        WidgetCase{"HebrewRightToLeft", "שלום OK", [](VitrelWidget& w) { w.setLayoutDirection(Qt::RightToLeft); },
                   true}),
    [](const auto& info) { return std::string(info.param.name); });

// Under QPushButton's rules the layout sets the direction of every line,
// strong characters or not, as a QPushButton lays out its text; the rules
// set before or after the direction alike.
TEST(WidgetCaptionStyleTest, PushButtonRulesTakeTheLayoutsDirection) {
  const QString caption = QStringLiteral("Save?");
  const auto rules = [](VitrelWidget& w) { w.setRules(VitrelWidget::PushButtonRules); };
  const QImage leftToRight = FrameOf(caption, rules);
  const QImage rulesThenDirection = FrameOf(caption, [&](VitrelWidget& w) {
    rules(w);
    w.setLayoutDirection(Qt::RightToLeft);
  });
  const QImage directionThenRules = FrameOf(caption, [&](VitrelWidget& w) {
    w.setLayoutDirection(Qt::RightToLeft);
    rules(w);
  });
  EXPECT_NE(rulesThenDirection, leftToRight);
  EXPECT_EQ(directionThenRules, rulesThenDirection);
}

// A wider caption asks for a wider widget.
TEST(WidgetCaptionStyleTest, SpacingWidensTheSizeHint) {
  VitrelWidget plain, spaced;
  plain.setCaption(QStringLiteral("Save all"));
  spaced.setCaption(QStringLiteral("Save all"));
  QFont font = spaced.font();
  font.setLetterSpacing(QFont::AbsoluteSpacing, 3);
  spaced.setFont(font);
  EXPECT_GT(spaced.sizeHint().width(), plain.sizeHint().width());
}

}  // namespace
}  // namespace vitrel::qt
