// The GTK button's mnemonic underlined as a label underlines it: only while
// the window shows mnemonics (Alt held, or the window told to), under the
// marked character of what the control prints, over the control's frame
// and nothing else.

#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <string>

#include <vitrel/control/property_bag.h>
#include <vitrel/host/headless/headless_host.h>
#include <vitrel/render/caption.h>

#include "gtk_support.h"

namespace vitrel::test {
namespace {

enum class Shown { kNever, kWindowTold, kAltHeld };

struct MnemonicCase {
  const char* name;
  const char* label;    // with its underscores
  const char* caption;  // what the control prints
  int index;            // the byte of the caption underlined, -1 for none
  Shown shown;
};

class MnemonicTest : public ::testing::TestWithParam<MnemonicCase> {};

TEST_P(MnemonicTest, TheUnderlineIsDrawnOverTheFrameAsTheWindowShowsMnemonics) {
  const MnemonicCase& c = GetParam();
  // The frame without the underline, from the headless host.
  headless::HeadlessHost headless;
  MemoryPropertyBag bag;
  ASSERT_TRUE(headless.Open(bag).IsOk());
  ASSERT_TRUE(headless.Button().SetCaption(c.caption).IsOk());
  ASSERT_TRUE(headless.Resize(80, 30).IsOk());
  ASSERT_TRUE(headless.Tick().IsOk());
  const Image& frame = headless.Visible();
  std::vector<std::uint32_t> expected = ExpectedPixels(frame);
  if (c.index >= 0) {
    const CaptionBar bar = MnemonicBar(*headless.BufferFont(), c.caption, static_cast<std::size_t>(c.index), nullptr,
                                       0, headless.Button().CornerRadius(), frame.width, frame.height, 1);
    ASSERT_FALSE(bar.IsEmpty());
    for (int y = bar.y; y < bar.y + bar.height; ++y) {
      for (int x = bar.x; x < bar.x + bar.width; ++x) expected[static_cast<std::size_t>(y * frame.width + x)] = 0xFF000000u;
    }
  }

  GtkWidget* button = vitrel_gtk_button_new_with_label(c.label);
  const GdkRGBA container = {0.0f, 0.0f, 0.0f, 1.0f};
  vitrel_gtk_button_set_container_color(VITREL_GTK_BUTTON(button), &container);
  gtk_widget_set_size_request(button, 80, 30);
  GtkWindow* window = ShowInWindow(button);
  gtk_window_set_focus(window, nullptr);
  Display* x = XDisplay();
  switch (c.shown) {
    case Shown::kNever: break;
    case Shown::kWindowTold: gtk_window_set_mnemonics_visible(window, TRUE); break;
    case Shown::kAltHeld:
      XTestFakeKeyEvent(x, XKeysymToKeycode(x, XK_Alt_L), True, 0);
      ASSERT_TRUE(TurnUntil([&] { return gtk_window_get_mnemonics_visible(window) != FALSE; }));
      break;
  }
  Settle();
  int width = 0, height = 0;
  const std::vector<std::uint32_t> shown = RenderedPixels(button, width, height);
  if (c.shown == Shown::kAltHeld) XTestFakeKeyEvent(x, XKeysymToKeycode(x, XK_Alt_L), False, 0);
  ASSERT_EQ(width, frame.width);
  ASSERT_EQ(height, frame.height);
  int differing = 0;
  for (std::size_t i = 0; i < expected.size(); ++i) differing += shown[i] != expected[i] ? 1 : 0;
  EXPECT_EQ(differing, 0) << "of " << expected.size() << " pixels";
  // Mnemonics hidden again: the frame alone.
  if (c.shown == Shown::kWindowTold) {
    gtk_window_set_mnemonics_visible(window, FALSE);
    Settle();
    EXPECT_EQ(RenderedPixels(button, width, height), ExpectedPixels(frame));
  }
  gtk_window_destroy(window);
  Settle();
}

INSTANTIATE_TEST_SUITE_P(
    Labels, MnemonicTest,
    ::testing::Values(MnemonicCase{"FirstLetter", "_Save", "Save", 0, Shown::kWindowTold},
                      MnemonicCase{"InsideTheWord", "Sa_ve", "Save", 2, Shown::kWindowTold},
                      MnemonicCase{"WhileAltIsHeld", "_Save", "Save", 0, Shown::kAltHeld},
                      MnemonicCase{"NotWhileHidden", "_Save", "Save", -1, Shown::kNever},
                      MnemonicCase{"AfterADoubledUnderscore", "a__b_c", "a_bc", 3, Shown::kWindowTold},
                      MnemonicCase{"NoneMarked", "Save__As", "Save_As", -1, Shown::kWindowTold}),
    [](const auto& info) { return std::string(info.param.name); });

// A caption set as such has no mnemonic, though the label follows it.
TEST(GtkMnemonicTest, ACaptionSetDirectlyIsNotUnderlined) {
  GtkWidget* button = vitrel_gtk_button_new_with_label("_Save");
  gtk_widget_set_size_request(button, 80, 30);
  GtkWindow* window = ShowInWindow(button);
  gtk_window_set_focus(window, nullptr);
  vitrel_gtk_button_set_caption(VITREL_GTK_BUTTON(button), "_Open");
  Settle();
  int width = 0, height = 0;
  const std::vector<std::uint32_t> before = RenderedPixels(button, width, height);
  gtk_window_set_mnemonics_visible(window, TRUE);
  Settle();
  EXPECT_EQ(RenderedPixels(button, width, height), before);
  gtk_window_destroy(window);
  Settle();
}

}  // namespace
}  // namespace vitrel::test
