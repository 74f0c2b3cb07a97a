// VitrelGtkButton in a GTK 4 window on an X server of the test's own, with
// real input through the server: its pixels against the headless host's
// frames, its corners, its lifetime under its own signals, and rows of
// parity with a GtkButton. The renderer is the one GSK_RENDERER names.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <memory>
#include <string>

#include <numeric>

#include "app/render_button.h"
#include <vitrel/control/property_bag.h>
#include <vitrel/host/headless/headless_host.h>

#include "../qt/xvfb.h"
#include "gtk_support.h"

namespace vitrel::test {
namespace {

// The headless host's container colour, which the GTK button is given so
// that both blend their corners against the same.
GdkRGBA HeadlessContainer() {
  const Color c = SystemColorTable().TranslateSystemColor(Color::System(SystemColorTable::kButtonFace)).TakeValue();
  const std::uint32_t v = c.Value();
  return GdkRGBA{static_cast<float>(v & 0xFF) / 255.0f, static_cast<float>(v >> 8 & 0xFF) / 255.0f,
                 static_cast<float>(v >> 16 & 0xFF) / 255.0f, 1.0f};
}

struct Window {
  explicit Window(GtkWidget* child) : window(ShowInWindow(child, &fixed)) {}
  ~Window() {
    gtk_window_destroy(window);
    Settle();
  }
  GtkWidget* fixed = nullptr;  // set by ShowInWindow
  GtkWindow* window;
};

int Count(GObject* object, const char* signal, int* counter) {
  return static_cast<int>(g_signal_connect_swapped(object, signal, G_CALLBACK(+[](int* n) { ++*n; }), counter));
}

// Pixels: each style at rest, and under the pointer, as the headless host
// draws it for the same caption, size and container colour.

struct PixelCase {
  const char* name;
  VitrelStyle style;
  bool hovered;
};

const PixelCase kPixelCases[] = {
    {"XpButton", VITREL_STYLE_XP_BUTTON, false},   {"XpToolBarButton", VITREL_STYLE_XP_TOOLBAR_BUTTON, false},
    {"Crystal", VITREL_STYLE_CRYSTAL, false},       {"IceBlock", VITREL_STYLE_ICE_BLOCK, false},
    {"CrystalHovered", VITREL_STYLE_CRYSTAL, true}, {"IceBlockHovered", VITREL_STYLE_ICE_BLOCK, true}};

// The button of a case, 80 x 30 with the caption "Go" and the headless
// host's container colour, shown without the keyboard focus (which a
// window gives its first button), the pointer over it or away.
struct PixelButton {
  explicit PixelButton(const PixelCase& c) : button(Made(c)), window(button) {
    gtk_window_set_focus(window.window, nullptr);
    MovePointer(button, c.hovered ? 40 : 150, c.hovered ? 15 : 80);
  }
  static GtkWidget* Made(const PixelCase& c) {
    GtkWidget* made = vitrel_gtk_button_new_with_label("Go");
    const GdkRGBA container = HeadlessContainer();
    vitrel_gtk_button_set_container_color(VITREL_GTK_BUTTON(made), &container);
    vitrel_gtk_button_set_button_style(VITREL_GTK_BUTTON(made), c.style);
    gtk_widget_set_size_request(made, 80, 30);
    return made;
  }
  GtkWidget* button;
  Window window;
};

class PixelTest : public ::testing::TestWithParam<PixelCase> {};

TEST_P(PixelTest, TheWidgetShowsTheHeadlessFrameExactly) {
  const PixelCase& c = GetParam();
  headless::HeadlessHost headless;
  MemoryPropertyBag bag;
  ASSERT_TRUE(headless.Open(bag).IsOk());
  ASSERT_TRUE(headless.Button().SetCaption("Go").IsOk());
  ASSERT_TRUE(headless.Button().SetStyle(static_cast<eStyle>(c.style)).IsOk());
  ASSERT_TRUE(headless.Resize(80, 30).IsOk());
  // The first tick, as the widget's window has had it: the pointer is
  // away, so the poll stops and a move starts a hover.
  ASSERT_TRUE(headless.Tick().IsOk());
  if (c.hovered) {
    const Image rest = headless.Visible();
    ASSERT_TRUE(headless.MovePointer(40, 15).IsOk());
    ASSERT_NE(headless.Visible(), rest) << "no hover drawn";
  }

  const PixelButton shownButton(c);
  GtkWidget* button = shownButton.button;
  ASSERT_EQ(gtk_widget_get_scale_factor(button), 1);

  int width = 0, height = 0;
  const std::vector<std::uint32_t> shown = RenderedPixels(button, width, height);
  const Image& frame = headless.Visible();
  ASSERT_EQ(width, frame.width);
  ASSERT_EQ(height, frame.height);
  const std::vector<std::uint32_t> expected = ExpectedPixels(frame);
  int differing = 0;
  std::size_t first = expected.size();
  for (std::size_t i = 0; i < expected.size(); ++i) {
    if (shown[i] != expected[i] && first == expected.size()) first = i;
    differing += shown[i] != expected[i] ? 1 : 0;
  }
  if (first < expected.size()) {
    std::fprintf(stderr, "first at %zu: shown %08x expected %08x; middle shown %08x expected %08x\n", first, shown[first],
                 expected[first], shown[15 * 80 + 40], expected[15 * 80 + 40]);
  }
  EXPECT_EQ(differing, 0) << "of " << expected.size() << " pixels";
}

INSTANTIATE_TEST_SUITE_P(Styles, PixelTest,
                         ::testing::ValuesIn(kPixelCases),
                         [](const auto& info) { return std::string(info.param.name); });

// On a screen of two device pixels to a pixel (GDK_SCALE=2), the control
// draws at device pixels: the widget shows exactly what `vitrel render`
// draws at twice the size, with the caption's font at twice the dots per
// inch. The suite's other runs skip it.

class DeviceScalePixelTest : public ::testing::TestWithParam<PixelCase> {};

TEST_P(DeviceScalePixelTest, TheWidgetShowsTheRenderAtTwiceTheSizeExactly) {
  const PixelCase& c = GetParam();
  const PixelButton shownButton(c);
  GtkWidget* button = shownButton.button;
  if (gtk_widget_get_scale_factor(button) != 2) GTEST_SKIP() << "the screen is not at scale 2";

  FontChoice device;
  device.dpi = 2 * device.dpi;
  auto font = Font::Load(device);
  ASSERT_TRUE(font.IsOk()) << font.GetStatus().Message();
  app::ButtonSetup setup;
  setup.size = {160, 60};
  setup.state = c.hovered ? eState::eHover : eState::eNormal;
  setup.buttonStyle = static_cast<eStyle>(c.style);
  setup.caption = "Go";
  setup.font = font.Value();
  auto rendered = app::RenderButton(setup);
  ASSERT_TRUE(rendered.IsOk()) << rendered.GetStatus().Message();

  int width = 0, height = 0;
  const std::vector<std::uint32_t> shown = RenderedPixels(button, width, height);
  ASSERT_EQ(width, 160);
  ASSERT_EQ(height, 60);
  const std::vector<std::uint32_t> expected = ExpectedPixels(rendered.Value());
  const auto differing = std::inner_product(shown.begin(), shown.end(), expected.begin(), 0, std::plus<>(),
                                            [](std::uint32_t a, std::uint32_t b) { return a != b ? 1 : 0; });
  EXPECT_EQ(differing, 0) << "of " << expected.size() << " device pixels";
}

INSTANTIATE_TEST_SUITE_P(Styles, DeviceScalePixelTest,
                         ::testing::ValuesIn(kPixelCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The suite runs once per renderer; each run is on the one it names.
TEST(GtkButtonTest, RunsOnTheRendererAsked) {
  const char* asked = std::getenv("GSK_RENDERER");
  if (asked == nullptr) GTEST_SKIP() << "GSK_RENDERER is not set";
  GtkWidget* button = vitrel_gtk_button_new();
  const Window window(button);
  const std::string type = G_OBJECT_TYPE_NAME(gtk_native_get_renderer(GTK_NATIVE(window.window)));
  const std::string want = std::string(asked) == "gl" ? "GskGLRenderer" : "GskCairoRenderer";
  EXPECT_EQ(type, want);
}

TEST(GtkButtonTest, AStateDrawnBeforeShowsItsKeptTextureAgain) {
  GtkWidget* button = vitrel_gtk_button_new_with_label("Go");
  vitrel_gtk_button_set_button_style(VITREL_GTK_BUTTON(button), VITREL_STYLE_CRYSTAL);
  gtk_widget_set_size_request(button, 80, 30);
  const Window window(button);
  gtk_window_set_focus(window.window, nullptr);
  MovePointer(button, 150, 80);
  TurnUntil([&] { return ShownTexture(button) != nullptr; });
  GdkTexture* rest = ShownTexture(button);
  MovePointer(button, 40, 15);
  ASSERT_TRUE(TurnUntil([&] { return ShownTexture(button) != rest; })) << "no hover drawn";
  GdkTexture* hover = ShownTexture(button);
  MovePointer(button, 150, 80);
  ASSERT_TRUE(TurnUntil([&] { return ShownTexture(button) != hover; }));
  EXPECT_EQ(ShownTexture(button), rest) << "the frame at rest was uploaded again";
}

// Buttons of one look show one texture, uploaded by the first of them: a
// window of such buttons holds each frame's pixels once. The window's
// first button, which may take the focus, has a caption of its own.
TEST(GtkButtonTest, ButtonsOfOneLookShareOneTexture) {
  GtkWidget* other = vitrel_gtk_button_new_with_label("Other");
  GtkWidget* first = vitrel_gtk_button_new_with_label("Same");
  GtkWidget* second = vitrel_gtk_button_new_with_label("Same");
  for (GtkWidget* button : {other, first, second}) {
    vitrel_gtk_button_set_button_style(VITREL_GTK_BUTTON(button), VITREL_STYLE_CRYSTAL);
    gtk_widget_set_size_request(button, 80, 30);
  }
  const Window window(other);
  gtk_fixed_put(GTK_FIXED(window.fixed), first, 10, 50);
  gtk_fixed_put(GTK_FIXED(window.fixed), second, 100, 50);
  gtk_window_set_focus(window.window, nullptr);
  // Each at rest once its first tick has passed.
  EXPECT_TRUE(TurnUntil([&] {
    return ShownTexture(first) != nullptr && ShownTexture(first) == ShownTexture(second) &&
           ShownTexture(other) != nullptr;
  })) << "the two buttons of one look show two textures";
  EXPECT_NE(ShownTexture(first), ShownTexture(other));  // another caption, another frame
}

// Where a style's frame is transparent (the corner pixel of every style
// but the toolbar's, whose face fills its frame), clicks reach what lies
// beneath, and the pick finds the container; elsewhere the button takes
// them.

struct CornerCase {
  const char* name;
  VitrelStyle style;
  bool through;  // at the corner pixel
};

class CornerTest : public ::testing::TestWithParam<CornerCase> {};

TEST_P(CornerTest, TransparentCornersLetClicksThrough) {
  const CornerCase& c = GetParam();
  GtkWidget* button = vitrel_gtk_button_new_with_label("Go");
  vitrel_gtk_button_set_button_style(VITREL_GTK_BUTTON(button), c.style);
  gtk_widget_set_size_request(button, 80, 30);
  Window window(button);
  int clicks = 0, beneath = 0;
  Count(G_OBJECT(button), "clicked", &clicks);
  GtkGesture* under = gtk_gesture_click_new();
  g_signal_connect_swapped(under, "released", G_CALLBACK(+[](int* n) { ++*n; }), &beneath);
  gtk_widget_add_controller(window.fixed, GTK_EVENT_CONTROLLER(under));

  EXPECT_EQ(gtk_widget_contains(button, 0.5, 0.5), !c.through);
  EXPECT_TRUE(gtk_widget_contains(button, 40, 15));
  graphene_point_t corner = GRAPHENE_POINT_INIT(0.5f, 0.5f), inFixed;
  ASSERT_TRUE(gtk_widget_compute_point(button, window.fixed, &corner, &inFixed));
  EXPECT_EQ(gtk_widget_pick(window.fixed, inFixed.x, inFixed.y, GTK_PICK_DEFAULT), c.through ? window.fixed : button);

  MovePointer(button, 0.5, 0.5);
  PressButton();
  ReleaseButton();
  EXPECT_EQ(clicks, c.through ? 0 : 1);
  EXPECT_EQ(beneath, 1);  // the container hears it either way: the button stops no press
  MovePointer(button, 40, 15);
  PressButton();
  ReleaseButton();
  EXPECT_EQ(clicks, c.through ? 1 : 2);
}

INSTANTIATE_TEST_SUITE_P(Styles, CornerTest,
                         ::testing::Values(CornerCase{"XpButton", VITREL_STYLE_XP_BUTTON, true},
                                           CornerCase{"XpToolBarButton", VITREL_STYLE_XP_TOOLBAR_BUTTON, false},
                                           CornerCase{"Crystal", VITREL_STYLE_CRYSTAL, true},
                                           CornerCase{"IceBlock", VITREL_STYLE_ICE_BLOCK, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The pointer buttons as the control hears them, each on its own: a
// second button pressed during a press, released in either order, and a
// double click, through the X server, give the clicks the headless host
// gives for the same presses over its control.

struct ButtonStep {
  unsigned xButton;  // 1 left, 2 middle, 3 right
  bool down;
};

struct ButtonsCase {
  const char* name;
  std::vector<ButtonStep> steps;  // each after the last has come
  bool doubleClick;               // the steps at once, as a double click's
};

class PointerButtonsTest : public ::testing::TestWithParam<ButtonsCase> {};

std::int16_t HeadlessButton(unsigned xButton) { return xButton == 3 ? 2 : xButton == 2 ? 4 : 1; }

TEST_P(PointerButtonsTest, ClickAsTheHeadlessHostDoes) {
  const ButtonsCase& c = GetParam();
  headless::HeadlessHost headless;
  MemoryPropertyBag bag;
  ASSERT_TRUE(headless.Open(bag).IsOk());
  ASSERT_TRUE(headless.Button().SetCaption("Go").IsOk());
  ASSERT_TRUE(headless.Resize(80, 30).IsOk());
  ASSERT_TRUE(headless.Tick().IsOk());
  ASSERT_TRUE(headless.MovePointer(40, 15).IsOk());
  if (c.doubleClick) {
    ASSERT_TRUE(headless.DoubleClick(1).IsOk());
  } else {
    for (const ButtonStep& step : c.steps) {
      const std::int16_t code = HeadlessButton(step.xButton);
      ASSERT_TRUE((step.down ? headless.Press(code) : headless.Release(code)).IsOk());
    }
  }
  const std::vector<ButtonEvent> events = headless.Events();
  const auto expected = std::count(events.begin(), events.end(), ButtonEvent::Click);

  GtkWidget* button = vitrel_gtk_button_new_with_label("Go");
  const GdkRGBA container = HeadlessContainer();
  vitrel_gtk_button_set_container_color(VITREL_GTK_BUTTON(button), &container);
  gtk_widget_set_size_request(button, 80, 30);
  gtk_widget_set_focusable(button, FALSE);
  const Window window(button);
  int clicks = 0;
  Count(G_OBJECT(button), "clicked", &clicks);
  MovePointer(button, 40, 15);
  for (const ButtonStep& step : c.steps) {
    XTestFakeButtonEvent(XDisplay(), step.xButton, step.down ? True : False, 0);
    if (!c.doubleClick) Settle();
  }
  Settle();
  TurnUntil([&] { return clicks >= expected; }, 500);
  EXPECT_EQ(clicks, expected);
  // Every button is up again: both draw the same state under the pointer,
  // not the press.
  int width = 0, height = 0;
  EXPECT_EQ(RenderedPixels(button, width, height), ExpectedPixels(headless.Visible())) << "not the headless frame";
}

INSTANTIATE_TEST_SUITE_P(
    Presses, PointerButtonsTest,
    ::testing::Values(ButtonsCase{"Left", {{1, true}, {1, false}}, false},
                      ButtonsCase{"RightDuringLeft", {{1, true}, {3, true}, {3, false}, {1, false}}, false},
                      ButtonsCase{"RightDuringLeftReleasedFirst", {{1, true}, {3, true}, {1, false}, {3, false}}, false},
                      ButtonsCase{"MiddleDuringRight", {{3, true}, {2, true}, {2, false}, {3, false}}, false},
                      ButtonsCase{"DoubleClick", {{1, true}, {1, false}, {1, true}, {1, false}}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A handler of `clicked` that takes the button out of its window (the last
// reference goes) ends the click; nothing touches the button afterwards.
TEST(GtkButtonTest, DeletingTheButtonFromItsOwnClickedIsSafe) {
  enum class By { kPointer, kActivate, kEnterKey };
  for (const By by : {By::kPointer, By::kActivate, By::kEnterKey}) {
    GtkWidget* button = vitrel_gtk_button_new_with_label("Go");
    gtk_widget_set_size_request(button, 80, 30);
    GWeakRef weak;
    g_weak_ref_init(&weak, button);
    auto window = std::make_unique<Window>(button);
    struct Seen {
      GtkWidget* fixed;
      int clicks = 0;
    } seen{window->fixed};
    g_signal_connect(button, "clicked", G_CALLBACK(+[](GtkWidget* self, Seen* s) {
                       ++s->clicks;
                       gtk_fixed_remove(GTK_FIXED(s->fixed), self);
                     }),
                     &seen);
    if (by == By::kPointer) {
      MovePointer(button, 40, 15);
      PressButton();
      ReleaseButton();
    } else if (by == By::kActivate) {
      gtk_widget_activate(button);
    } else {
      gtk_widget_grab_focus(button);
      Settle();
      TapKey(XK_Return);
    }
    Settle();
    EXPECT_EQ(seen.clicks, 1) << static_cast<int>(by);
    EXPECT_EQ(gtk_widget_get_parent(window->fixed), GTK_WIDGET(window->window));
    // The window may hold the button as its focus or pointer target until
    // it goes.
    window.reset();
    GObject* left = static_cast<GObject*>(g_weak_ref_get(&weak));
    EXPECT_EQ(left, nullptr) << "the button outlived its window";
    if (left != nullptr) g_object_unref(left);
    g_weak_ref_clear(&weak);
  }
}

// Parity with a GtkButton in the same window: the clicked signals each way
// of pressing gives. Where they differ, the control's rules decide: only
// Enter is its key, and every pointer button clicks it.

enum class Input { kPointerClick, kSpaceKey, kEnterKey, kActivate, kMnemonic, kDefaultWidget, kRightClick };

struct ParityCase {
  const char* name;
  Input input;
  int gtkClicks;     // what a GtkButton gives
  int vitrelClicks;  // what the GTK button gives
};

class ParityTest : public ::testing::TestWithParam<ParityCase> {};

int ClicksOf(GtkWidget* button, Input input) {
  GtkWidget* window = gtk_window_new();
  GtkWidget* box = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
  GtkWidget* other = gtk_entry_new();
  gtk_box_append(GTK_BOX(box), other);
  gtk_box_append(GTK_BOX(box), button);
  gtk_widget_set_size_request(button, 80, 30);
  gtk_window_set_child(GTK_WINDOW(window), box);
  gtk_window_present(GTK_WINDOW(window));
  TurnUntil([&] { return gtk_widget_get_mapped(button) && gtk_widget_get_width(button) > 0; });
  Settle();
  int clicks = 0;
  Count(G_OBJECT(button), "clicked", &clicks);
  switch (input) {
    case Input::kPointerClick:
    case Input::kRightClick:
      MovePointer(button, 40, 15);
      PressButton(input == Input::kRightClick ? 3 : 1);
      ReleaseButton(input == Input::kRightClick ? 3 : 1);
      break;
    case Input::kSpaceKey:
    case Input::kEnterKey:
      gtk_widget_grab_focus(button);
      Settle();
      TapKey(input == Input::kSpaceKey ? XK_space : XK_Return);
      break;
    case Input::kActivate: gtk_widget_activate(button); break;
    case Input::kMnemonic:
      gtk_widget_grab_focus(other);
      Settle();
      TapKey(XK_g, XK_Alt_L);
      break;
    case Input::kDefaultWidget:
      gtk_window_set_default_widget(GTK_WINDOW(window), button);
      gtk_widget_grab_focus(other);
      g_object_set(other, "activates-default", TRUE, nullptr);
      Settle();
      TapKey(XK_Return);
      break;
  }
  // GtkButton clicks a moment after it shows itself pressed by a key or
  // an activation.
  TurnUntil([&] { return clicks > 0; }, 1000);
  Settle();
  gtk_window_destroy(GTK_WINDOW(window));
  Settle();
  return clicks;
}

TEST_P(ParityTest, ClicksAsAGtkButtonDoes) {
  const ParityCase& c = GetParam();
  EXPECT_EQ(ClicksOf(gtk_button_new_with_mnemonic("_Go"), c.input), c.gtkClicks) << "GtkButton";
  EXPECT_EQ(ClicksOf(vitrel_gtk_button_new_with_label("_Go"), c.input), c.vitrelClicks) << "VitrelGtkButton";
}

INSTANTIATE_TEST_SUITE_P(Inputs, ParityTest,
                         ::testing::Values(ParityCase{"PointerClick", Input::kPointerClick, 1, 1},
                                           ParityCase{"RightClick", Input::kRightClick, 0, 1},
                                           ParityCase{"SpaceKey", Input::kSpaceKey, 1, 0},
                                           ParityCase{"EnterKey", Input::kEnterKey, 1, 1},
                                           ParityCase{"Activate", Input::kActivate, 1, 1},
                                           ParityCase{"Mnemonic", Input::kMnemonic, 1, 1},
                                           ParityCase{"DefaultWidget", Input::kDefaultWidget, 1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// The surface: the label's mnemonic marks are not printed, the caption is
// the label's shown text, and each property notifies once per change.
TEST(GtkButtonTest, LabelAndCaptionFollowEachOther) {
  GtkWidget* button = g_object_ref_sink(vitrel_gtk_button_new_with_label("_Save"));
  EXPECT_STREQ(vitrel_gtk_button_get_caption(VITREL_GTK_BUTTON(button)), "Save");
  vitrel_gtk_button_set_caption(VITREL_GTK_BUTTON(button), "a_b");
  EXPECT_STREQ(gtk_button_get_label(GTK_BUTTON(button)), "a__b");
  g_object_unref(button);
}

struct NotifyCase {
  const char* property;
  std::function<void(GObject*)> change;
};

class NotifyTest : public ::testing::TestWithParam<NotifyCase> {};

TEST_P(NotifyTest, AChangeNotifiesOnceAndARepeatNotAtAll) {
  GtkWidget* button = g_object_ref_sink(vitrel_gtk_button_new());
  int notified = 0;
  const std::string signal = std::string("notify::") + GetParam().property;
  Count(G_OBJECT(button), signal.c_str(), &notified);
  GetParam().change(G_OBJECT(button));
  EXPECT_EQ(notified, 1);
  GetParam().change(G_OBJECT(button));
  EXPECT_EQ(notified, 1);
  g_object_unref(button);
}

INSTANTIATE_TEST_SUITE_P(
    Properties, NotifyTest,
    ::testing::Values(
        NotifyCase{"button-style", [](GObject* o) { g_object_set(o, "button-style", VITREL_STYLE_ICE_BLOCK, nullptr); }},
        NotifyCase{"picture-alignment",
                   [](GObject* o) { g_object_set(o, "picture-alignment", VITREL_PICTURE_ALIGNMENT_LEFT, nullptr); }},
        NotifyCase{"caption", [](GObject* o) { g_object_set(o, "caption", "Other", nullptr); }},
        NotifyCase{"color-button-up", [](GObject* o) { g_object_set(o, "color-button-up", 0x336699u, nullptr); }},
        NotifyCase{"color-button-down", [](GObject* o) { g_object_set(o, "color-button-down", 0x336699u, nullptr); }},
        NotifyCase{"color-button-hover", [](GObject* o) { g_object_set(o, "color-button-hover", 0x336699u, nullptr); }},
        NotifyCase{"color-bright", [](GObject* o) { g_object_set(o, "color-bright", 0x336699u, nullptr); }},
        NotifyCase{"checked", [](GObject* o) { g_object_set(o, "checked", TRUE, nullptr); }},
        NotifyCase{"display-hand", [](GObject* o) { g_object_set(o, "display-hand", TRUE, nullptr); }},
        NotifyCase{"label", [](GObject* o) { g_object_set(o, "caption", "Renamed", nullptr); }}),
    [](const auto& info) {
      std::string name = info.param.property;
      for (char& c : name) c = c == '-' ? '_' : c;
      return name;
    });

TEST(GtkButtonTest, MouseEnterAndLeaveComeOncePerHover) {
  GtkWidget* button = vitrel_gtk_button_new_with_label("Go");
  gtk_widget_set_size_request(button, 80, 30);
  // Without the focus, whose entry starts the poll: after the first tick's
  // leave, a move over the button is a hover's start.
  gtk_widget_set_focusable(button, FALSE);
  const Window window(button);
  int enters = 0, leaves = 0;
  MovePointer(button, 150, 80);
  Count(G_OBJECT(button), "mouse-enter", &enters);
  Count(G_OBJECT(button), "mouse-leave", &leaves);
  MovePointer(button, 40, 15);
  MovePointer(button, 45, 16);
  EXPECT_EQ(enters, 1);
  MovePointer(button, 150, 80);
  EXPECT_TRUE(TurnUntil([&] { return leaves == 1; }));
  EXPECT_EQ(enters, 1);
}

// A popover shown over the hovered button, the pointer resting, ends the
// hover: the popover's surface is on top where the pointer is, which the
// leave poll finds; once it goes, a move over the button starts a hover
// again.
TEST(GtkButtonTest, APopoverOverTheButtonEndsTheHover) {
  GtkWidget* button = vitrel_gtk_button_new_with_label("Go");
  gtk_widget_set_size_request(button, 80, 30);
  gtk_widget_set_focusable(button, FALSE);
  const Window window(button);
  int enters = 0, leaves = 0;
  Count(G_OBJECT(button), "mouse-enter", &enters);
  Count(G_OBJECT(button), "mouse-leave", &leaves);
  MovePointer(button, 40, 15);
  ASSERT_EQ(enters, 1);

  // Below the button's place, moved up over all of it.
  GtkWidget* popover = gtk_popover_new();
  GtkWidget* cover = gtk_label_new("cover");
  gtk_widget_set_size_request(cover, 140, 80);
  gtk_popover_set_child(GTK_POPOVER(popover), cover);
  gtk_popover_set_has_arrow(GTK_POPOVER(popover), FALSE);
  gtk_popover_set_autohide(GTK_POPOVER(popover), FALSE);
  gtk_widget_set_parent(popover, window.fixed);
  const GdkRectangle place{10, 10, 80, 30};
  gtk_popover_set_pointing_to(GTK_POPOVER(popover), &place);
  gtk_popover_set_position(GTK_POPOVER(popover), GTK_POS_BOTTOM);
  gtk_popover_set_offset(GTK_POPOVER(popover), 0, -60);
  gtk_popover_popup(GTK_POPOVER(popover));
  ASSERT_TRUE(TurnUntil([&] { return gtk_widget_get_mapped(popover); }));
  // The popover's surface is where the pointer is.
  GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default()));
  const auto under = [&] { return gdk_device_get_surface_at_position(pointer, nullptr, nullptr); };
  ASSERT_TRUE(TurnUntil([&] { return under() == gtk_native_get_surface(GTK_NATIVE(popover)); }))
      << "the popover is not under the pointer";

  EXPECT_TRUE(TurnUntil([&] { return leaves == 1; })) << "the hover went on under the popover";
  EXPECT_EQ(enters, 1);

  gtk_popover_popdown(GTK_POPOVER(popover));
  TurnUntil([&] { return !gtk_widget_get_mapped(popover); });
  MovePointer(button, 45, 16);
  EXPECT_TRUE(TurnUntil([&] { return enters == 2; })) << "no hover after the popover went";
  gtk_widget_unparent(popover);
}

// The demo's screenshot: a PNG of the whole window, the state table of
// 4 styles by 5 states of 96 x 32 pixels at least, with the frames' pixels.
TEST(GtkDemoTest, ScreenshotShowsTheWindow) {
  char folder[] = "/tmp/vitrel-gtk-demo-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string file = std::string(folder) + "/demo.png";
  ASSERT_EQ(std::system(("'" VITREL_GTK_DEMO "' --screenshot '" + file + "'").c_str()), 0);
  GError* error = nullptr;
  GdkTexture* texture = gdk_texture_new_from_filename(file.c_str(), &error);
  ASSERT_NE(texture, nullptr) << (error != nullptr ? error->message : "");
  const int width = gdk_texture_get_width(texture), height = gdk_texture_get_height(texture);
  EXPECT_GE(width, 5 * 96);
  EXPECT_GE(height, 4 * 32);
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  gdk_texture_download(texture, reinterpret_cast<guchar*>(pixels.data()), static_cast<gsize>(width) * 4);
  const auto opaque = std::count_if(pixels.begin(), pixels.end(), [](std::uint32_t p) { return p >> 24 == 0xFF; });
  EXPECT_GT(opaque, 20 * 96 * 32 / 2) << "the state table is not drawn";
  g_object_unref(texture);
  std::remove(file.c_str());
  rmdir(folder);
}

}  // namespace
}  // namespace vitrel::test

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) {
    std::fprintf(stderr, "Xvfb is not installed\n");
    return 77;
  }
  const vitrel::test::Xvfb server;
  if (server.Display().empty()) return 1;
  setenv("DISPLAY", server.Display().c_str(), 1);
  setenv("GDK_BACKEND", "x11", 1);
  unsetenv("WAYLAND_DISPLAY");
  setenv("GTK_A11Y", "none", 1);
  gtk_init();
  return RUN_ALL_TESTS();
}
