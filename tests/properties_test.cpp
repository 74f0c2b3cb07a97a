// The control's property setters: what each stores, tells the host and
// redraws.

#include <gtest/gtest.h>

#include <functional>

#include <vitrel/control/vitrel_button.h>
#include <vitrel/render/surface.h>
#include "tests/support.h"

namespace vitrel {
namespace {

using headless::HeadlessHost;
using headless::TraceEntry;

// Drives the button's setters through a headless host and compares the short words made from the
// host's trace, in order, with the words expected. Each fixture test starts from a control opened
// on an empty bag, with the first timer tick spent and the trace cleared, so the words come from
// the test's own calls. A table covers setters that one call can show; the single tests after it
// cover orders and states that take several calls, such as a failing notice, a hover or an unknown
// style. The icon test at the end needs no host.
class PropertiesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MemoryPropertyBag empty;
    ASSERT_TRUE(host.Open(empty).IsOk());
    // The timer runs from creation; its first tick, with the pointer away,
    // ends that poll, so that a move starts a hover.
    ASSERT_TRUE(host.Tick().IsOk());
    // Anything recorded while opening and ticking would otherwise stand at the front of each trace
    // compared below.
    host.ClearTrace();
  }
  VitrelButton& button() { return host.Button(); }

  // The trace as short words: "draw:eNormal", "changed:Style".
  std::vector<std::string> Trace() const {
    std::vector<std::string> words;
    for (const TraceEntry& entry : host.Trace()) {
      switch (entry.kind) {
        case TraceEntry::Kind::kDraw: words.push_back("draw:" + std::string(*NameOf(entry.painted))); break;
        case TraceEntry::Kind::kEvent: words.push_back("event:" + std::string(*NameOf(entry.event))); break;
        case TraceEntry::Kind::kChanged: words.push_back("changed:" + entry.property); break;
      }
    }
    return words;
  }

  // GoogleTest builds a new fixture object for each test, so no property, pointer position or
  // armed failure carries over from one to the next.
  HeadlessHost host{test::Options()};
};

using Words = std::vector<std::string>;

// One setter call and the exact trace it must leave. An empty trace means neither a notice nor a
// redraw.
struct SetterCase {
  const char* name;
  std::function<Status(VitrelButton&)> set;
  Words trace;
  // GoogleTest finds this by argument-dependent lookup and prints the case's name in place of the
  // object's raw bytes.
  friend void PrintTo(const SetterCase& c, std::ostream* os) { *os << c.name; }
};

// The fixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class SetterTest : public PropertiesTest, public ::testing::WithParamInterface<SetterCase> {};

TEST_P(SetterTest, NotifiesAndRedrawsAsSpecified) {
  const int frames = host.FrameCount();
  ASSERT_TRUE(GetParam().set(button()).IsOk());
  EXPECT_EQ(Trace(), GetParam().trace);
  // Whether a frame is due is read off the last expected word, so a row that redraws must list its
  // draw last. NewStyle ends in "draw:eNormal" and needs one more frame; SameStyleDoesNothing is
  // empty, so the first operand stops back() from running on an empty vector and the count must
  // stay put.
  const bool redrew = !GetParam().trace.empty() && GetParam().trace.back().starts_with("draw:");
  EXPECT_EQ(host.FrameCount(), frames + (redrew ? 1 : 0));
}

// The rows named Same repeat the value an empty bag leaves and expect silence, while
// CheckedOffAgainNotifies expects a notice though the button was never checked. The case name
// becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Setters, SetterTest,
    ::testing::Values(
        SetterCase{"CaptionAlwaysNotifies", [](auto& b) { return b.SetCaption("VitrelButton"); },
                   {"changed:Caption", "draw:eNormal"}},
        SetterCase{"PictureNoneNotifies", [](auto& b) { return b.SetPicture(nullptr); },
                   {"changed:Picture", "draw:eNormal"}},
        SetterCase{"SameStyleDoesNothing", [](auto& b) { return b.SetStyle(eStyle::XP_Button); }, {}},
        SetterCase{"NewStyle", [](auto& b) { return b.SetStyle(eStyle::Crystal); }, {"changed:Style", "draw:eNormal"}},
        SetterCase{"SameAlignmentDoesNothing", [](auto& b) { return b.SetPictureAlignment(eAlignment::PIC_TOP); }, {}},
        SetterCase{"NewAlignment", [](auto& b) { return b.SetPictureAlignment(eAlignment::PIC_LEFT); },
                   {"changed:PictureAlignment", "draw:eNormal"}},
        SetterCase{"CheckedOn", [](auto& b) { return b.SetChecked(kTrue16); }, {"changed:Checked", "draw:eChecked"}},
        SetterCase{"CheckedOffAgainNotifies", [](auto& b) { return b.SetChecked(kFalse16); },
                   {"changed:Checked", "draw:eNormal"}},
        SetterCase{"ColourRedrawsSilently", [](auto& b) { return b.SetColorButtonUp(Color(0x123456)); }, {"draw:eNormal"}},
        SetterCase{"BrightRedrawsSilently", [](auto& b) { return b.SetColorBright(Color(1)); }, {"draw:eNormal"}},
        SetterCase{"DisplayHandDoesNothingVisible", [](auto& b) { return b.SetDisplayHand(kTrue16); }, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A failing change notice exposes the order inside a setter: the value held afterwards tells
// whether the store came before or after the notice. Checked keeps the old kTrue16, while the
// caption already reads "New".
TEST_F(PropertiesTest, CheckedNotifiesBeforeItStores) {
  ASSERT_TRUE(button().SetChecked(kTrue16).IsOk());
  host.FailCall(headless::HostCall::kPropertyChanged);
  EXPECT_FALSE(button().SetChecked(kFalse16).IsOk());
  EXPECT_EQ(button().Checked(), kTrue16);  // the failed notification came first
  host.FailCall(headless::HostCall::kPropertyChanged);
  EXPECT_FALSE(button().SetCaption("New").IsOk());
  EXPECT_EQ(button().Caption(), "New");  // other setters store first
}

// The first switch-off happens with the pointer at (10, 10) and draws eHover. The second comes
// after the pointer has left and draws eNormal, and it notifies although Checked was already
// false. Neither the move out nor the focus adds a word of its own.
TEST_F(PropertiesTest, CheckedOffRedrawsHoverOnlyWithThePointerOver) {
  ASSERT_TRUE(host.MovePointer(10, 10).IsOk());
  ASSERT_TRUE(button().SetChecked(kTrue16).IsOk());
  ASSERT_TRUE(button().SetChecked(kFalse16).IsOk());
  ASSERT_TRUE(host.MovePointer(-50, 10).IsOk());
  ASSERT_TRUE(host.FocusIn().IsOk());  // the focus flag is not consulted
  ASSERT_TRUE(button().SetChecked(kFalse16).IsOk());
  EXPECT_EQ(Trace(), (Words{"draw:eHover", "event:MouseEnter", "changed:Checked", "draw:eChecked", "changed:Checked",
                            "draw:eHover", "changed:Checked", "draw:eNormal"}));
}

// The pointer is still inside when the colour is set, yet the redraw is eNormal, unlike switching
// Checked off, which returns to eHover.
TEST_F(PropertiesTest, ColourWhileHoveredDropsTheHoverLook) {
  ASSERT_TRUE(host.MovePointer(10, 10).IsOk());
  ASSERT_TRUE(button().SetColorButtonHover(Color(0x00FF00)).IsOk());
  EXPECT_EQ(Trace(), (Words{"draw:eHover", "event:MouseEnter", "draw:eNormal"}));
}

// SetCaption draws eNormal in the table above; with Checked non-zero the same redraw comes out as
// eChecked. The value is kept as given, 5, not turned into kTrue16.
TEST_F(PropertiesTest, CheckedTurnsEveryRedrawIntoChecked) {
  ASSERT_TRUE(button().SetChecked(5).IsOk());  // any non-zero value is true
  EXPECT_EQ(button().Checked(), 5);
  ASSERT_TRUE(button().SetCaption("x").IsOk());
  ASSERT_TRUE(button().SetColorButtonDown(Color(7)).IsOk());
  EXPECT_EQ(host.PaintedStates(), (std::vector<eState>{eState::eChecked, eState::eChecked, eState::eChecked}));
}

// A draw word records an attempt, not a published frame: two draws are traced here while the frame
// count and the visible image stay as they were.
TEST_F(PropertiesTest, UnknownStyleIsStoredAndDrawsNothing) {
  const Image before = host.Visible();
  const int frames = host.FrameCount();
  ASSERT_TRUE(button().SetStyle(static_cast<eStyle>(7)).IsOk());
  EXPECT_EQ(static_cast<int>(button().Style()), 7);
  ASSERT_TRUE(button().SetCaption("Changed").IsOk());
  EXPECT_EQ(host.FrameCount(), frames);
  EXPECT_EQ(host.Visible(), before);
  EXPECT_EQ(Trace(), (Words{"changed:Style", "draw:eNormal", "changed:Caption", "draw:eNormal"}));
}

// The order matters: the first style colours the corner (0, 0), which lies outside Crystal's
// shape, so the mask colour there shows that the old pixels were cleared.
TEST_F(PropertiesTest, NewStyleResetsTheBufferBackground) {
  ASSERT_TRUE(button().SetStyle(eStyle::XP_ToolBarButton).IsOk());  // fills everything
  ASSERT_TRUE(button().SetStyle(eStyle::Crystal).IsOk());           // paints only its shape
  EXPECT_EQ(host.Visible().At(0, 0), kMaskColor);
  EXPECT_EQ(button().BufferImage().At(0, 0), kMaskColor);  // the buffer itself, not only the frame shown
}

// Out-of-range values come back unchanged, and 0x8000000F comes back as that system colour
// reference, not as the colour it stands for.
TEST_F(PropertiesTest, GettersReturnExactlyWhatWasSet) {
  ASSERT_TRUE(button().SetPictureAlignment(static_cast<eAlignment>(-3)).IsOk());
  ASSERT_TRUE(button().SetColorBright(Color(0x8000000F)).IsOk());
  ASSERT_TRUE(button().SetDisplayHand(3).IsOk());
  EXPECT_EQ(static_cast<int>(button().PictureAlignment()), -3);
  EXPECT_EQ(button().ColorBright(), Color(0x8000000F));
  EXPECT_EQ(button().DisplayHand(), 3);
  EXPECT_EQ(host.MousePointer(), kPointerArrow);  // unchanged until the next read
}

TEST_F(PropertiesTest, PublicColourMethodsUseTheHostsTranslation) {
  host.SystemColors().Set(15, Color::FromRgb(10, 20, 30));
  std::int16_t r, g, b;
  button().GetRGB(r, g, b, static_cast<std::int32_t>(0x8000000F));
  EXPECT_EQ((std::array{r, g, b}), (std::array<std::int16_t, 3>{10, 20, 30}));
  // The packed result holds red in its low byte: 10, 20, 30 are 0x0A, 0x14, 0x1E, which gives
  // 0x1E140A.
  EXPECT_EQ(button().BlendColors(static_cast<std::int32_t>(0x8000000F), 0, 0), 0x1E140A);
}

TEST(MouseIconTest, HandMatchesItsMap) {
  const Image icon = VitrelButton::MouseIcon();
  ASSERT_EQ(icon.width, 32);
  ASSERT_EQ(icon.height, 32);
  // The top nine rows, 0 to 8, are wholly mask colour; the drawing starts at row 9.
  for (int x = 0; x < 32; ++x) {
    for (int y = 0; y < 9; ++y) EXPECT_EQ(icon.At(x, y), kMaskColor);
  }
  EXPECT_EQ(icon.At(20, 9), Color());                      // fingertip outline
  EXPECT_EQ(icon.At(20, 10), Color::FromRgb(255, 255, 255));
  EXPECT_EQ(icon.At(31, 18), Color());
  EXPECT_EQ(icon.At(29, 31), Color());
  // On the last row the outline reaches column 29, so column 30 is already mask colour.
  EXPECT_EQ(icon.At(30, 31), kMaskColor);
}

}  // namespace
}  // namespace vitrel
