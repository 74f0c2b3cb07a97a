// A storm of random user actions through VitrelGtkButton gives the same
// trace as the same script on the headless host. Pointer moves and buttons
// are real input through the X server and GTK's own delivery (its picking,
// crossing and implicit grab above all); keys and focus changes go to the
// button's own controllers, as the headless host gives them to the control;
// a tick is the poll's, made only while the control's timer runs, and the
// main loop's own ticks are held back, so that only the storm's reach the
// control.
//
// As for the Qt hosts, what the button does beyond the headless host is
// left out: it checks for a leave as soon as GTK reports one (that tick is
// held back too), it takes GTK's enter as a move (the enter also comes
// when a grab elsewhere ends over it, with no move), and its shape follows
// the frame's mask (the toolbar style's frames are opaque). GTK counts a
// second press as a double click by the time between them: the storm's
// presses come further apart than a double click's time, which is made
// short, and a double click's come at once. Real input waits for GTK's
// frames, so the storm is shorter than the Qt hosts'.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <vitrel/base/enums.h>
#include <vitrel/control/frame_cache.h>
#include <vitrel/host/gtk/gtk_host_p.h>
#include <vitrel/render/face_cache.h>

#include "tests/storm.h"
#include "tests/storm_trace.h"
// Last: Xlib's macros (Status above all) would rename what comes after.
#include "gtk_support.h"

namespace vitrel::test {
namespace {

constexpr int kActions = 4000;
constexpr int kMargin = 40;            // the headless host's margin
constexpr guint kDoubleClickTime = 10;  // milliseconds

// What the window saw of the real input, through a controller that sees
// every event on its way to the button.
struct Seen {
  int pointerEvents = 0;
  int buttonEvents = 0;
  graphene_point_t at = GRAPHENE_POINT_INIT(-1.0f, -1.0f);
};

gboolean SeeEvent(GtkEventControllerLegacy*, GdkEvent* event, Seen* seen) {
  switch (gdk_event_get_event_type(event)) {
    case GDK_MOTION_NOTIFY:
    case GDK_ENTER_NOTIFY: {
      double x = 0, y = 0;
      if (gdk_event_get_position(event, &x, &y)) seen->at = GRAPHENE_POINT_INIT(static_cast<float>(x), static_cast<float>(y));
      ++seen->pointerEvents;
      break;
    }
    case GDK_BUTTON_PRESS:
    case GDK_BUTTON_RELEASE: ++seen->buttonEvents; break;
    default: break;
  }
  return FALSE;
}

GtkEventController* ControllerOf(GtkWidget* widget, GType type) {
  GListModel* controllers = gtk_widget_observe_controllers(widget);
  GtkEventController* found = nullptr;
  for (guint i = 0; i < g_list_model_get_n_items(controllers) && found == nullptr; ++i) {
    auto* controller = static_cast<GtkEventController*>(g_list_model_get_item(controllers, i));
    if (G_TYPE_CHECK_INSTANCE_TYPE(controller, type)) found = controller;
    g_object_unref(controller);  // the widget keeps it
  }
  g_object_unref(controllers);
  return found;
}

class GtkStorm final : public StormComparison, public gtk::GtkHost::Watcher {
 public:
  // Frames, faces and their textures are kept process-wide within budgets
  // of bytes; a storm of a few thousand actions is still filling them in
  // its second half, which is no leak.
  [[nodiscard]] std::size_t Heap() const override {
    const std::size_t stores = SharedFrames().Bytes() + detail::SharedFaces().Bytes() + gtk::SharedTextureBytes();
    const std::size_t heap = StormComparison::Heap();
    return heap > stores ? heap - stores : 0;
  }

  GtkStorm() {
    g_object_get(gtk_settings_get_default(), "gtk-double-click-time", &mDoubleClickTime, nullptr);
    g_object_set(gtk_settings_get_default(), "gtk-double-click-time", kDoubleClickTime, nullptr);
    button = vitrel_gtk_button_new();
    gtk_widget_set_focusable(button, FALSE);  // focus comes from the script alone
    gtk_widget_set_focus_on_click(button, FALSE);
    // The button where the headless host has its control, at exactly the
    // size the storm gives it.
    GtkWidget* place = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
    gtk_widget_set_layout_manager(place, gtk_custom_layout_new(nullptr, Measure, Allocate));
    g_object_set_data(G_OBJECT(place), "storm", this);
    gtk_box_append(GTK_BOX(place), button);
    mPlace = place;
    mWindow = GTK_WINDOW(gtk_window_new());
    gtk_window_set_default_size(mWindow, 400, 300);
    gtk_window_set_child(mWindow, place);
    GtkEventController* legacy = gtk_event_controller_legacy_new();
    gtk_event_controller_set_propagation_phase(legacy, GTK_PHASE_CAPTURE);
    g_signal_connect(legacy, "event", G_CALLBACK(SeeEvent), &mSeen);
    gtk_widget_add_controller(GTK_WIDGET(mWindow), legacy);

    gtk::GtkHost& host = gtk::GtkHost::Of(VITREL_GTK_BUTTON(button));
    host.mWatcher = this;
    // GTK's enter is a move to the button, where it also comes when a grab
    // elsewhere ends over the button (as GtkButton then shows its hover);
    // the headless host hears the next move.
    GtkEventController* motion = ControllerOf(button, GTK_TYPE_EVENT_CONTROLLER_MOTION);
    g_signal_handlers_disconnect_matched(motion, static_cast<GSignalMatchType>(G_SIGNAL_MATCH_ID | G_SIGNAL_MATCH_DATA),
                                         g_signal_lookup("enter", G_OBJECT_TYPE(motion)), 0, nullptr, nullptr, button);
    g_signal_connect_swapped(button, "clicked", G_CALLBACK(+[](GtkStorm* s) { s->Add("event Click"); }), this);
    g_signal_connect_swapped(button, "mouse-enter", G_CALLBACK(+[](GtkStorm* s) { s->Add("event MouseEnter"); }), this);
    g_signal_connect_swapped(button, "mouse-leave", G_CALLBACK(+[](GtkStorm* s) { s->Add("event MouseLeave"); }), this);

    // Shown with the pointer away; the poll's first tick finds it away.
    XTestFakeMotionEvent(XDisplay(), -1, 700, 500, 0);
    XSync(XDisplay(), False);
    gtk_window_present(mWindow);
    TurnUntil([&] { return gtk_widget_get_mapped(button) && gtk_widget_get_width(button) == mWidth; });
    TurnUntil([&] { return std::find(lines.begin(), lines.end(), "event MouseLeave") != lines.end(); });
    EXPECT_FALSE(lines.empty());
    // Then in the window, far from the button: the buttons the storm
    // presses there are the window's.
    Warp(300, 250);
    host.mTicksHeld = true;
    lines.clear();
    actionOf.clear();
  }

  // The buttons the storm left held go up, and the settings back, for the
  // tests after it.
  ~GtkStorm() override {
    for (unsigned which = 1; which <= 3; ++which) {
      if (mHeld[which]) Buttons({{which, false}});
    }
    g_object_set(gtk_settings_get_default(), "gtk-double-click-time", mDoubleClickTime, nullptr);
    gtk::GtkHost::Of(VITREL_GTK_BUTTON(button)).mWatcher = nullptr;
    gtk_window_destroy(mWindow);
    Settle();
  }
  GtkStorm(const GtkStorm&) = delete;
  GtkStorm& operator=(const GtkStorm&) = delete;

  GtkWidget* button = nullptr;

 private:
  void Refreshed(eState asked, eState painted) override {
    Add("draw " + std::string(*NameOf(asked)) + " " + std::string(*NameOf(painted)));
  }
  void Changed(std::string_view name) override {
    const std::string line = "changed " + std::string(name);
    if (SharedTraceLine(line)) Add(line);
  }

  static void Measure(GtkWidget* place, GtkOrientation orientation, int, int* minimum, int* natural, int*, int*) {
    (void)place;
    *minimum = *natural = orientation == GTK_ORIENTATION_HORIZONTAL ? 400 : 300;
  }
  static void Allocate(GtkWidget* place, int, int, int) {
    auto* storm = static_cast<GtkStorm*>(g_object_get_data(G_OBJECT(place), "storm"));
    int ignored = 0;
    gtk_widget_measure(storm->button, GTK_ORIENTATION_HORIZONTAL, -1, &ignored, &ignored, nullptr, nullptr);
    gtk_widget_measure(storm->button, GTK_ORIENTATION_VERTICAL, -1, &ignored, &ignored, nullptr, nullptr);
    const GtkAllocation at{kMargin, kMargin, storm->mWidth, storm->mHeight};
    gtk_widget_size_allocate(storm->button, &at, -1);
  }

  // Moves the pointer to (x, y) of the button's place.
  void MoveTo(int x, int y) {
    if (x == mX && y == mY) return;  // a pointer that stays makes no move
    mX = x;
    mY = y;
    Warp(kMargin + x, kMargin + y);
  }

  // Moves the pointer to (x, y) of the button's parent, through the X
  // server, and waits until the window has seen it there.
  void Warp(int x, int y) {
    int sx = 0, sy = 0;
    ToScreen(mPlace, x, y, sx, sy);
    // Where GDK reports it: in the window's surface.
    GtkNative* native = gtk_widget_get_native(mPlace);
    graphene_point_t in = GRAPHENE_POINT_INIT(static_cast<float>(x), static_cast<float>(y)), want;
    if (!gtk_widget_compute_point(mPlace, GTK_WIDGET(native), &in, &want)) want = in;
    double dx = 0, dy = 0;
    gtk_native_get_surface_transform(native, &dx, &dy);
    want.x += static_cast<float>(dx);
    want.y += static_cast<float>(dy);
    const int before = mSeen.pointerEvents;
    XTestFakeMotionEvent(XDisplay(), -1, sx, sy, 0);
    XFlush(XDisplay());
    const auto arrived = [&] {
      return mSeen.pointerEvents > before && std::abs(mSeen.at.x - want.x) < 0.5f && std::abs(mSeen.at.y - want.y) < 0.5f;
    };
    EXPECT_TRUE(TurnUntil(arrived)) << "the move to " << x << ", " << y << " never came";
    Settle();
  }

  // X's buttons: 1 left, 2 middle, 3 right.
  static unsigned XButtonOf(const std::string& word) {
    if (word == "right") return 3;
    if (word == "middle") return 2;
    return 1;
  }

  // Sends the button events, all at once, after a double click's time has
  // passed since the last press; waits until the window has them all.
  void Buttons(const std::vector<std::pair<unsigned, bool>>& events) {
    const auto apart = mLastPress + std::chrono::milliseconds(kDoubleClickTime + 5);
    if (std::chrono::steady_clock::now() < apart) std::this_thread::sleep_until(apart);
    const int before = mSeen.buttonEvents;
    for (const auto& [which, down] : events) {
      XTestFakeButtonEvent(XDisplay(), which, down ? True : False, 0);
      mHeld[which] = down;
    }
    XFlush(XDisplay());
    mLastPress = std::chrono::steady_clock::now();
    const int count = static_cast<int>(events.size());
    EXPECT_TRUE(TurnUntil([&] { return mSeen.buttonEvents >= before + count; }))
        << "the buttons of action " << Action() << " never came";
  }

  void Key(bool down, int code) {
    const guint keyval = code == 13 ? GDK_KEY_Return : code == 32 ? GDK_KEY_space : code == 27 ? GDK_KEY_Escape : GDK_KEY_A;
    GtkEventController* keys = ControllerOf(button, GTK_TYPE_EVENT_CONTROLLER_KEY);
    ASSERT_NE(keys, nullptr);
    if (down) {
      gboolean handled = FALSE;
      g_signal_emit_by_name(keys, "key-pressed", keyval, 0u, GdkModifierType{}, &handled);
    } else {
      g_signal_emit_by_name(keys, "key-released", keyval, 0u, GdkModifierType{});
    }
  }

  void Focus(bool in) {
    GtkEventController* focus = ControllerOf(button, GTK_TYPE_EVENT_CONTROLLER_FOCUS);
    ASSERT_NE(focus, nullptr);
    g_signal_emit_by_name(focus, in ? "enter" : "leave");
  }

  void Resize(int width, int height) {
    mWidth = width;
    mHeight = height;
    gtk_widget_queue_allocate(mPlace);
    EXPECT_TRUE(TurnUntil([&] {
      return gtk_widget_get_width(button) == width && gtk_widget_get_height(button) == height;
    })) << "never allocated " << width << "x" << height;
  }

  void Set(const std::string& name, const std::string& value) {
    auto* b = VITREL_GTK_BUTTON(button);
    const auto colour = [&] {
      const auto rgb = static_cast<guint32>(std::stoul(value.substr(1), nullptr, 16));
      return (rgb & 0xFF) << 16 | (rgb & 0xFF00) | (rgb >> 16 & 0xFF);
    };
    if (name == "Checked") vitrel_gtk_button_set_checked(b, value == "true");
    if (name == "Style") vitrel_gtk_button_set_button_style(b, static_cast<VitrelStyle>(std::stoi(value)));
    if (name == "Caption") vitrel_gtk_button_set_caption(b, value.c_str());
    if (name == "DisplayHand") vitrel_gtk_button_set_display_hand(b, value == "true");
    if (name == "PictureAlignment") {
      vitrel_gtk_button_set_picture_alignment(b, static_cast<VitrelPictureAlignment>(std::stoi(value)));
    }
    if (name == "ColorButtonUp") vitrel_gtk_button_set_color_button_up(b, colour());
    if (name == "ColorBright") vitrel_gtk_button_set_color_bright(b, colour());
  }

  void Do(const std::string& line) override {
    std::istringstream words(line);
    std::string verb, a, b;
    words >> verb >> a >> b;
    if (verb == "pointer") {
      MoveTo(std::stoi(a), std::stoi(b));
    } else if (verb == "press" || verb == "release") {
      Buttons({{XButtonOf(a), verb == "press"}});
    } else if (verb == "doubleclick") {
      Buttons({{1, true}, {1, false}, {1, true}, {1, false}});
    } else if (verb == "key") {
      Key(a == "down", std::stoi(b));
    } else if (verb == "focus") {
      Focus(a == "in");
    } else if (verb == "tick") {
      gtk::GtkHost& host = gtk::GtkHost::Of(VITREL_GTK_BUTTON(button));
      for (int i = 0, n = a.empty() ? 1 : std::stoi(a); i < n; ++i) {
        if (host.TimerEnabled().Value()) host.Tick();
      }
    } else if (verb == "resize") {
      Resize(std::stoi(a), std::stoi(b));
    } else if (verb == "set") {
      Set(a, line.size() > 4 + a.size() + 1 ? line.substr(4 + a.size() + 1) : std::string());
    }
  }

  GtkWindow* mWindow = nullptr;
  GtkWidget* mPlace = nullptr;
  Seen mSeen;
  int mX = 1 << 20, mY = 1 << 20;
  int mWidth = 40, mHeight = 20;
  std::chrono::steady_clock::time_point mLastPress;
  bool mHeld[4] = {false, false, false, false};  // by X's button number
  int mDoubleClickTime = 400;
};

TEST(GtkStormTest, TheButtonAndTheHeadlessHostTraceTheSame) {
  const std::string prefix = "resize 40 20\ntick\n";
  const std::string storm = "set Style 1\n" + StormScript(2030, kActions, /*styles=*/false);
  std::vector<int> headlessActionOf;
  const std::vector<std::string> headless = HeadlessStormTrace(prefix, storm, headlessActionOf);

  GtkStorm gtk;
  gtk.Run(storm, headless, 250);
  const auto& status = gtk::GtkHost::Of(VITREL_GTK_BUTTON(gtk.button)).LastStatus();
  ASSERT_TRUE(status.IsOk()) << status.Message();
  Settle();
  gtk.Check(storm, headless, headlessActionOf, "GTK", 20);
}

}  // namespace
}  // namespace vitrel::test
