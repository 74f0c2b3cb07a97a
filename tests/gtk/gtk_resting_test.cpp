// The GTK button's timer while a hover lasts: asleep while the pointer
// rests (GTK reports the leave), ticking while a pointer button is held
// (GTK reports no leave during the grab), and what ends a hover without a
// leave of its own ending it at once.

#include <gtest/gtest.h>

#include <vitrel/host/gtk/gtk_host_p.h>

#include "gtk_support.h"

namespace vitrel::test {
namespace {

struct HoverCase {
  const char* name;
  // What happens to the hovered button; `button` is the button.
  void (*act)(GtkWidget* button);
  bool ends;    // the hover ends: MouseLeave, and the timer stops
  bool asleep;  // else, whether the timer sleeps
};

class HoverTest : public ::testing::TestWithParam<HoverCase> {};

TEST_P(HoverTest, TheTimerFollowsWhatGtkReports) {
  const HoverCase& c = GetParam();
  GtkWidget* button = vitrel_gtk_button_new_with_label("Rest");
  gtk_widget_set_size_request(button, 80, 30);
  // Without the focus, whose entry starts the timer of its own accord.
  gtk_widget_set_focusable(button, FALSE);
  GtkWindow* window = ShowInWindow(button);
  int enters = 0, leaves = 0;
  g_signal_connect_swapped(button, "mouse-enter", G_CALLBACK(+[](int* n) { ++*n; }), &enters);
  g_signal_connect_swapped(button, "mouse-leave", G_CALLBACK(+[](int* n) { ++*n; }), &leaves);
  gtk::GtkHost& host = gtk::GtkHost::Of(VITREL_GTK_BUTTON(button));
  MovePointer(button, 40, 15);
  ASSERT_EQ(enters, 1);
  // Past the hover's first tick, GTK will report the leave: nothing to poll.
  EXPECT_TRUE(TurnUntil([&] { return host.IsTimerAsleep(); }));
  c.act(button);
  if (c.ends) {
    EXPECT_TRUE(TurnUntil([&] { return leaves == 1; }));
    EXPECT_FALSE(host.TimerEnabled().TakeValue());
  } else {
    Settle();
    EXPECT_EQ(leaves, 0);
    EXPECT_TRUE(host.TimerEnabled().TakeValue());
    EXPECT_EQ(host.IsTimerAsleep(), c.asleep);
  }
  ReleaseButton();  // for the row that pressed
  gtk_window_destroy(window);
  Settle();
}

INSTANTIATE_TEST_SUITE_P(
    Hovers, HoverTest,
    ::testing::Values(HoverCase{"Resting", [](GtkWidget*) {}, false, true},
                      HoverCase{"MovingOverTheButton", [](GtkWidget* b) { MovePointer(b, 50, 20); }, false, true},
                      HoverCase{"ButtonHeld", [](GtkWidget*) { PressButton(); }, false, false},
                      HoverCase{"PointerAway", [](GtkWidget* b) { MovePointer(b, 150, 80); }, true, false},
                      HoverCase{"ButtonHidden", [](GtkWidget* b) { gtk_widget_set_visible(b, FALSE); }, true, false},
                      HoverCase{"ButtonInsensitive", [](GtkWidget* b) { gtk_widget_set_sensitive(b, FALSE); }, true,
                                false}),
    [](const auto& info) { return std::string(info.param.name); });

// A press and its release: ticking while held, asleep again after, and one
// click.
TEST(GtkRestingTest, TheTimerSleepsAgainAfterAClick) {
  GtkWidget* button = vitrel_gtk_button_new_with_label("Rest");
  gtk_widget_set_size_request(button, 80, 30);
  GtkWindow* window = ShowInWindow(button);
  int clicks = 0;
  g_signal_connect_swapped(button, "clicked", G_CALLBACK(+[](int* n) { ++*n; }), &clicks);
  gtk::GtkHost& host = gtk::GtkHost::Of(VITREL_GTK_BUTTON(button));
  MovePointer(button, 40, 15);
  PressButton();
  EXPECT_FALSE(host.IsTimerAsleep());
  ReleaseButton();
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(TurnUntil([&] { return host.IsTimerAsleep(); }));
  gtk_window_destroy(window);
  Settle();
}

}  // namespace
}  // namespace vitrel::test
