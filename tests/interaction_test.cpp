// The button's behaviour, scripted on the headless host: each row of the
// transition table, then the sequences that can go wrong.

#include <gtest/gtest.h>

#include <functional>

#include <vitrel/control/vitrel_button.h>
#include <vitrel/interaction/push_button_rules.h>
#include "tests/support.h"

namespace vitrel {
namespace {

using headless::HeadlessHost;
using headless::kLeftButton;
using headless::kMiddleButton;
using headless::kRightButton;
using headless::TraceEntry;
using Words = std::vector<std::string>;

constexpr std::int16_t kEnter = 13, kSpace = 32;

// The trace as words: "ePressed" for a redraw (the state painted), "Click"
// for an event, "changed:Checked" for a notification.
Words TraceWords(const HeadlessHost& host) {
  Words words;
  for (const TraceEntry& entry : host.Trace()) {
    switch (entry.kind) {
      case TraceEntry::Kind::kDraw: words.emplace_back(*NameOf(entry.painted)); break;
      case TraceEntry::Kind::kEvent: words.emplace_back(*NameOf(entry.event)); break;
      case TraceEntry::Kind::kChanged: words.push_back("changed:" + entry.property); break;
    }
  }
  return words;
}

class InteractionTest : public ::testing::Test {
 protected:
  // A button opened as a host opens a stored one; the timer still runs from
  // creation and the pointer is away.
  void SetUp() override {
    MemoryPropertyBag empty;
    ASSERT_TRUE(host.Open(empty).IsOk());
    host.ClearTrace();
  }
  // Ends the poll that runs from creation, as its first tick would.
  void StopPoll() {
    ASSERT_TRUE(host.Tick().IsOk());
    host.ClearTrace();
  }
  void Check(const Words& trace, bool poll, bool focus) {
    EXPECT_EQ(TraceWords(host), trace);
    EXPECT_EQ(host.TimerRunning(), poll) << "poll";
    EXPECT_EQ(host.Button().HasFocus(), focus) << "focus flag";
  }
  HeadlessHost host{test::Options()};
};

struct Row {
  const char* name;
  std::function<void(HeadlessHost&)> given;  // conditions, after the poll from creation has ended
  std::function<Status(HeadlessHost&)> input;
  Words trace;
  bool poll;
  bool focus;
  friend void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }
};

class TransitionTableTest : public InteractionTest, public ::testing::WithParamInterface<Row> {};

TEST_P(TransitionTableTest, Row) {
  StopPoll();
  const Row& row = GetParam();
  if (row.given) row.given(host);
  host.ClearTrace();
  ASSERT_TRUE(row.input(host).IsOk());
  Check(row.trace, row.poll, row.focus);
}

void Over(HeadlessHost& host) { ASSERT_TRUE(host.MovePointer(30, 30).IsOk()); }  // also starts a hover
void Checked(HeadlessHost& host) { ASSERT_TRUE(host.Button().SetChecked(kTrue16).IsOk()); }

INSTANTIATE_TEST_SUITE_P(
    Rows, TransitionTableTest,
    ::testing::Values(
        Row{"EnterKeyDown", nullptr, [](auto& h) { return h.KeyDown(kEnter); }, {"ePressed"}, false, true},
        Row{"EnterKeyUp", nullptr, [](auto& h) { return h.KeyUp(kEnter); }, {"eHover", "Click"}, false, false},
        Row{"OtherKeyDown", nullptr, [](auto& h) { return h.KeyDown(kSpace); }, {}, false, false},
        Row{"OtherKeyUp", nullptr, [](auto& h) { return h.KeyUp(kSpace); }, {}, false, false},
        Row{"LeftPress", Over, [](auto& h) { return h.Press(kLeftButton); }, {"ePressed"}, true, true},
        Row{"RightPress", Over, [](auto& h) { return h.Press(kRightButton); }, {"ePressed"}, true, true},
        Row{"MiddleRelease", Over,
            [](auto& h) {
              VITREL_TRY(h.Press(kMiddleButton));
              return h.Release(kMiddleButton);
            },
            {"ePressed", "eHover", "Click"}, true, true},
        Row{"ReleaseOutsideAfterPressInside", Over,
            [](auto& h) {
              VITREL_TRY(h.Press());
              VITREL_TRY(h.MovePointer(-20, -20));  // captured: still delivered, poll already on
              return h.Release();
            },
            {"ePressed", "eHover", "Click"}, true, true},
        Row{"DoubleClickClicksTwice", Over, [](auto& h) { return h.DoubleClick(); },
            {"ePressed", "eHover", "Click", "ePressed", "eHover", "Click"}, true, true},
        Row{"MoveStartsHover", nullptr, [](auto& h) { return h.MovePointer(10, 10); }, {"eHover", "MouseEnter"}, true,
            false},
        Row{"MoveWhileCheckedRaisesWithoutRedraw", Checked, [](auto& h) { return h.MovePointer(10, 10); },
            {"MouseEnter"}, true, false},
        Row{"MoveWhilePollingDoesNothing", Over, [](auto& h) { return h.MovePointer(40, 40); }, {}, true, false},
        Row{"MoveWhileDesignedDoesNothing", [](auto& h) { h.SetUserMode(false); },
            [](auto& h) { return h.MovePointer(10, 10); }, {}, false, false},
        Row{"FocusIn", nullptr, [](auto& h) { return h.FocusIn(); }, {}, true, true},
        Row{"FocusOut", [](auto& h) { ASSERT_TRUE(h.FocusIn().IsOk()); }, [](auto& h) { return h.FocusOut(); },
            {"eNormal"}, true, false},
        Row{"TickOverTheControl", Over, [](auto& h) { return h.Tick(5); }, {}, true, false},
        Row{"TickAwayWithFocus",
            [](auto& h) {
              Over(h);
              ASSERT_TRUE(h.FocusIn().IsOk());
              ASSERT_TRUE(h.MovePointer(500, 500).IsOk());
            },
            [](auto& h) { return h.Tick(); }, {"eFocus", "MouseLeave"}, false, true},
        Row{"TickAwayWithoutFocus",
            [](auto& h) {
              Over(h);
              ASSERT_TRUE(h.MovePointer(500, 500).IsOk());
            },
            [](auto& h) { return h.Tick(); }, {"eNormal", "MouseLeave"}, false, false},
        Row{"TickAwayCheckedWithFocus",
            [](auto& h) {
              Over(h);
              ASSERT_TRUE(h.FocusIn().IsOk());
              Checked(h);
              ASSERT_TRUE(h.MovePointer(500, 500).IsOk());
            },
            [](auto& h) { return h.Tick(); }, {"eChecked", "MouseLeave"}, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InteractionTest, TimerRunsFromCreation) {
  // a first move after creation starts no hover
  ASSERT_TRUE(host.MovePointer(10, 10).IsOk());
  Check({}, true, false);
  ASSERT_TRUE(host.MovePointer(-300, 10).IsOk());
  ASSERT_TRUE(host.Tick().IsOk());
  Check({"eNormal", "MouseLeave"}, false, false);
}

TEST_F(InteractionTest, FirstTickAfterCreationWhileChecked) {
  MemoryPropertyBag bag;
  bag.Set("Checked", BagBool{kTrue16});
  HeadlessHost checked(test::Options());
  ASSERT_TRUE(checked.Open(bag).IsOk());
  checked.ClearTrace();
  ASSERT_TRUE(checked.Tick().IsOk());
  EXPECT_EQ(TraceWords(checked), (Words{"eChecked", "MouseLeave"}));
}

TEST_F(InteractionTest, KeyboardFocusLeavesAlthoughThePointerNeverEntered) {
  StopPoll();
  ASSERT_TRUE(host.FocusIn().IsOk());
  Check({}, true, true);
  ASSERT_TRUE(host.Tick().IsOk());
  Check({"eFocus", "MouseLeave"}, false, true);
}

TEST_F(InteractionTest, ClickThenLeaveShowsTheFocusLook) {
  StopPoll();
  ASSERT_TRUE(host.MovePointer(20, 20).IsOk());
  ASSERT_TRUE(host.Press().IsOk());
  ASSERT_TRUE(host.Release().IsOk());
  ASSERT_TRUE(host.Tick(3).IsOk());  // still over: nothing
  ASSERT_TRUE(host.MovePointer(400, 20).IsOk());
  ASSERT_TRUE(host.Tick().IsOk());
  Check({"eHover", "MouseEnter", "ePressed", "eHover", "Click", "eFocus", "MouseLeave"}, false, true);
}

TEST_F(InteractionTest, EnterElsewhereLeavesTheHoverLookUntilTheNextRedraw) {
  StopPoll();
  ASSERT_TRUE(host.KeyDown(kEnter).IsOk());
  ASSERT_TRUE(host.KeyUp(kEnter).IsOk());
  ASSERT_TRUE(host.Tick(10).IsOk());  // no poll runs
  Check({"ePressed", "eHover", "Click"}, false, true);
  ASSERT_TRUE(host.FocusOut().IsOk());
  Check({"ePressed", "eHover", "Click", "eNormal"}, false, false);
}

TEST_F(InteractionTest, EnterUpWithoutDownStillClicks) {
  StopPoll();
  ASSERT_TRUE(host.FocusIn().IsOk());
  ASSERT_TRUE(host.KeyUp(kEnter).IsOk());
  Check({"eHover", "Click"}, true, true);
}

TEST_F(InteractionTest, MovingAboutKeepsThePressedLook) {
  StopPoll();
  ASSERT_TRUE(host.MovePointer(20, 20).IsOk());
  ASSERT_TRUE(host.Press().IsOk());
  const int frames = host.FrameCount();
  for (int x = 21; x < 60; x += 7) ASSERT_TRUE(host.MovePointer(x, 30).IsOk());
  EXPECT_EQ(host.FrameCount(), frames);
  Check({"eHover", "MouseEnter", "ePressed"}, true, true);
}

TEST_F(InteractionTest, LeavingWhileHeldThenMovingStartsANewHover) {
  StopPoll();
  ASSERT_TRUE(host.MovePointer(20, 20).IsOk());
  ASSERT_TRUE(host.Press().IsOk());
  ASSERT_TRUE(host.MovePointer(400, 20).IsOk());  // delivered: the control holds the capture
  ASSERT_TRUE(host.Tick().IsOk());
  ASSERT_TRUE(host.MovePointer(410, 20).IsOk());  // still outside, still captured
  ASSERT_TRUE(host.Release().IsOk());
  Check({"eHover", "MouseEnter", "ePressed", "eFocus", "MouseLeave", "eHover", "MouseEnter", "eHover", "Click"}, true,
        true);
}

TEST_F(InteractionTest, CheckedButtonRaisesEverythingAndDrawsOnlyChecked) {
  StopPoll();
  ASSERT_TRUE(host.Button().SetChecked(kTrue16).IsOk());
  host.ClearTrace();
  ASSERT_TRUE(host.MovePointer(20, 20).IsOk());
  ASSERT_TRUE(host.Press().IsOk());
  ASSERT_TRUE(host.Release().IsOk());
  ASSERT_TRUE(host.MovePointer(-100, 20).IsOk());
  ASSERT_TRUE(host.Tick().IsOk());
  Check({"MouseEnter", "eChecked", "eChecked", "Click", "eChecked", "MouseLeave"}, false, true);
  EXPECT_EQ(host.Button().Checked(), kTrue16);  // a click does not toggle it
}

TEST_F(InteractionTest, DesignTimeMovesStartNoHoverButTicksStillPoll) {
  host.SetUserMode(false);
  ASSERT_TRUE(host.FocusIn().IsOk());
  ASSERT_TRUE(host.Tick().IsOk());
  Check({"eFocus", "MouseLeave"}, false, true);
  ASSERT_TRUE(host.MovePointer(20, 20).IsOk());
  Check({"eFocus", "MouseLeave"}, false, true);
}

TEST_F(InteractionTest, AWindowAboveCountsAsOutside) {
  StopPoll();
  host.Cover({0, 0, 50, 119});
  ASSERT_TRUE(host.MovePointer(10, 10).IsOk());  // over the cover: not delivered
  Check({}, false, false);
  ASSERT_TRUE(host.MovePointer(100, 10).IsOk());
  ASSERT_TRUE(host.Tick().IsOk());
  ASSERT_TRUE(host.MovePointer(10, 10).IsOk());  // the cover's part of the control
  ASSERT_TRUE(host.Tick().IsOk());
  Check({"eHover", "MouseEnter", "eNormal", "MouseLeave"}, false, false);
  host.Uncover();
  ASSERT_TRUE(host.MovePointer(11, 10).IsOk());
  Check({"eHover", "MouseEnter", "eNormal", "MouseLeave", "eHover", "MouseEnter"}, true, false);
}

TEST_F(InteractionTest, AChildWindowCountsAsOutside) {
  StopPoll();
  host.AddChild({60, 40, 20, 20});
  ASSERT_TRUE(host.MovePointer(10, 10).IsOk());
  ASSERT_TRUE(host.MovePointer(65, 45).IsOk());
  ASSERT_TRUE(host.Tick().IsOk());
  Check({"eHover", "MouseEnter", "eNormal", "MouseLeave"}, false, false);
}

TEST_F(InteractionTest, IsMouseOverAsksForTheControlsOwnWindow) {
  ASSERT_TRUE(host.MovePointer(0, 0).IsOk());
  EXPECT_TRUE(host.Button().IsMouseOver().Value());
  ASSERT_TRUE(host.MovePointer(195, 0).IsOk());  // just right of the control: the parent
  EXPECT_FALSE(host.Button().IsMouseOver().Value());
  ASSERT_TRUE(host.MovePointer(-1000, 0).IsOk());  // the desktop
  EXPECT_FALSE(host.Button().IsMouseOver().Value());
}

// A push button's rules, as the Qt hosts draw them: the look of the
// toolkit's state, and what is drawn over the frame where the style's own
// look would show nothing.
TEST(PushButtonRulesTest, LooksAndOverlaysByState) {
  using interaction::OverlayOf;
  using interaction::PushButtonLook;
  using interaction::PushButtonState;
  using interaction::StyleLooks;
  struct Row {
    eStyle style;
    bool downIsUp;
    PushButtonState state;
    eState look;
    bool ring;
    bool shade;
  };
  const PushButtonState rest{}, focus{.focus = true}, checked{.checked = true},
      hoverFocus{.hover = true, .focus = true}, downChecked{.down = true, .checked = true};
  const Row rows[] = {
      {eStyle::XP_Button, false, rest, eState::eNormal, false, false},
      // XP_Button shows its focus itself, and draws checked as rest: pressed stands in.
      {eStyle::XP_Button, false, focus, eState::eFocus, false, false},
      {eStyle::XP_Button, false, checked, eState::ePressed, false, false},
      // A hover drawn over a focus: the ring still shows it.
      {eStyle::XP_Button, false, hoverFocus, eState::eHover, true, false},
      {eStyle::XP_ToolBarButton, false, focus, eState::eFocus, true, false},
      {eStyle::XP_ToolBarButton, false, checked, eState::eChecked, false, false},
      {eStyle::Crystal, false, checked, eState::eChecked, false, false},
      // Checked in ColorButtonDown the same as ColorButtonUp: the shade.
      {eStyle::Crystal, true, checked, eState::ePressed, false, true},
      {eStyle::IceBlock, true, downChecked, eState::ePressed, false, true},
      {eStyle::IceBlock, false, focus, eState::eFocus, true, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << static_cast<int>(row.style) << " downIsUp " << row.downIsUp << " look "
                                      << static_cast<int>(row.look));
    const StyleLooks looks = interaction::LooksOf(row.style, row.downIsUp);
    const eState look = PushButtonLook(row.state, looks);
    EXPECT_EQ(look, row.look);
    const interaction::PushButtonOverlay overlay = OverlayOf(row.style, looks, row.state, look);
    EXPECT_EQ(overlay.focusRing, row.ring);
    EXPECT_EQ(overlay.checkedShade, row.shade);
  }
}

}  // namespace
}  // namespace vitrel
