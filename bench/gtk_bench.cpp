// VitrelGtkButton beside GtkButton, each in a GTK 4 window of its own on an
// X server the benchmark starts for itself (Xvfb: a desktop's own pointer is
// left alone, and every run sees the same server), with real input through
// the server's test extension and GTK's own delivery, and GTK's cairo
// renderer painting each frame to the window:
//
//   GtkFlip/<Style>/<W>x<H>,  Peer/GtkButtonFlip/<W>x<H>    the pointer in, then out
//   GtkClick/<Style>/<W>x<H>, Peer/GtkButtonClick/<W>x<H>   a press and a release
//   GtkCreate/<Style>,        Peer/GtkButtonCreate          one button made, shown, removed
//   GtkRest,                  Peer/GtkButtonRest            the pointer resting for a second
//
// Each step is timed from the input sent to the end of the frame GTK
// painted for it (the frame clock's paint, with the step's report seen), as
// manual time. GTK's frame clock paces frames to the display's refresh and
// on X may hold a frame until the second refresh after the last one: a step
// starts only once two refreshes have passed since the last frame, untimed,
// so that its frame is painted as soon as it is asked for rather than at a
// slot the step did not choose. Animations are off for both
// buttons (GtkSettings' gtk-enable-animations), so that a hover of the
// theme's button is one frame, as the control's is.

#include <benchmark/benchmark.h>

#include <X11/extensions/XTest.h>
#include <gdk/x11/gdkx.h>
#include <gtk/gtk.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "bench/bench_support.h"
#include "tests/qt/xvfb.h"
#include <vitrel/host/gtk/vitrel_gtk_button.h>

namespace vitrel::bench {
namespace {

constexpr int kMargin = 10;        // around the button in its window
constexpr int kStepLimitMs = 2000;  // a report that never comes ends the row
// Steps a repetition: each waits two refreshes untimed, so that a row's
// repetition takes about a second however fast its steps are.
constexpr int kIterations = 20;

Display* XDisplay() { return gdk_x11_display_get_xdisplay(gdk_display_get_default()); }

// Turns the main loop, sleeping while nothing is due, until `done` holds or
// `limitMs` passed; whether it held.
bool TurnUntil(const std::function<bool()>& done, int limitMs = kStepLimitMs) {
  bool expired = false;
  const guint limit = g_timeout_add(static_cast<guint>(limitMs), +[](gpointer flag) {
    *static_cast<bool*>(flag) = true;
    return G_SOURCE_REMOVE;
  }, &expired);
  while (!done() && !expired) g_main_context_iteration(nullptr, TRUE);
  if (!expired) g_source_remove(limit);
  return done();
}

void TurnFor(int milliseconds) {
  bool over = false;
  g_timeout_add(static_cast<guint>(milliseconds), +[](gpointer flag) {
    *static_cast<bool*>(flag) = true;
    return G_SOURCE_REMOVE;
  }, &over);
  while (!over) g_main_context_iteration(nullptr, TRUE);
}

// A box that places its one child at (kMargin, kMargin) at the size asked,
// whatever the child measures, as the Qt rows place theirs by geometry.
void PlaceMeasure(GtkWidget* holder, GtkOrientation orientation, int, int* minimum, int* natural, int* minimumBaseline,
                  int* naturalBaseline) {
  const int* size = static_cast<const int*>(g_object_get_data(G_OBJECT(holder), "vitrel-bench-size"));
  *minimum = *natural = 2 * kMargin + (orientation == GTK_ORIENTATION_HORIZONTAL ? size[0] : size[1]);
  *minimumBaseline = *naturalBaseline = -1;
}

void PlaceAllocate(GtkWidget* holder, int, int, int) {
  const int* size = static_cast<const int*>(g_object_get_data(G_OBJECT(holder), "vitrel-bench-size"));
  for (GtkWidget* child = gtk_widget_get_first_child(holder); child != nullptr; child = gtk_widget_get_next_sibling(child)) {
    int minimum = 0;
    // GTK asks that every child be measured before it is allocated.
    gtk_widget_measure(child, GTK_ORIENTATION_HORIZONTAL, -1, &minimum, nullptr, nullptr, nullptr);
    const graphene_point_t at = GRAPHENE_POINT_INIT(static_cast<float>(kMargin), static_cast<float>(kMargin));
    gtk_widget_allocate(child, size[0], size[1], -1, gsk_transform_translate(nullptr, &at));
  }
}

GtkSizeRequestMode PlaceMode(GtkWidget*) { return GTK_SIZE_REQUEST_CONSTANT_SIZE; }

const char* const kCaption = "VitrelButton";

// A shown window holding at most one button of either kind, what it
// reported, and the frames GTK painted for it.
class Scene {
 public:
  Scene(int width, int height) : mSize{width, height} {
    // Away from where the window will be, so that nothing starts hovered.
    XTestFakeMotionEvent(XDisplay(), -1, 790, 590, 0);
    XSync(XDisplay(), False);
    mWindow = GTK_WINDOW(gtk_window_new());
    mHolder = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
    g_object_set_data(G_OBJECT(mHolder), "vitrel-bench-size", mSize);
    gtk_widget_set_layout_manager(mHolder, gtk_custom_layout_new(PlaceMode, PlaceMeasure, PlaceAllocate));
    gtk_window_set_child(mWindow, mHolder);
    gtk_window_set_default_size(mWindow, width + 2 * kMargin, height + 2 * kMargin);
    // Presses reach the window before the button, in the same delivery.
    GtkEventController* watch = gtk_event_controller_legacy_new();
    gtk_event_controller_set_propagation_phase(watch, GTK_PHASE_CAPTURE);
    g_signal_connect(watch, "event", G_CALLBACK(+[](GtkEventControllerLegacy*, GdkEvent* event, Scene* self) {
                       if (gdk_event_get_event_type(event) == GDK_BUTTON_PRESS) ++self->mPresses;
                       return FALSE;
                     }),
                     this);
    gtk_widget_add_controller(GTK_WIDGET(mWindow), watch);
    gtk_window_present(mWindow);
    TurnUntil([this] { return gtk_widget_get_mapped(GTK_WIDGET(mWindow)) && mPaints == 0 && Clock() != nullptr; });
    g_signal_connect_after(Clock(), "paint", G_CALLBACK(+[](GdkFrameClock*, Scene* self) { self->AfterPaint(); }), this);
    TurnUntil([this] { return mPaints > 0; });
  }
  ~Scene() {
    if (GdkFrameClock* clock = Clock(); clock != nullptr) g_signal_handlers_disconnect_by_data(clock, this);
    gtk_window_destroy(mWindow);
    TurnUntil([] { return !g_main_context_pending(nullptr); }, 200);
  }
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // Makes a button: the control in `style`, or with `peer` a GtkButton.
  GtkWidget* Make(bool peer, VitrelStyle style) {
    GtkWidget* button = peer ? gtk_button_new_with_label(kCaption) : vitrel_gtk_button_new_with_label(kCaption);
    if (!peer) {
      vitrel_gtk_button_set_button_style(VITREL_GTK_BUTTON(button), style);
      g_signal_connect_swapped(button, "mouse-enter", G_CALLBACK(+[](Scene* self) {
                                 ++self->mEnters;
                                 self->mHovered = true;
                               }),
                               this);
      g_signal_connect_swapped(button, "mouse-leave", G_CALLBACK(+[](Scene* self) {
                                 ++self->mLeaves;
                                 self->mHovered = false;
                               }),
                               this);
    }
    g_signal_connect_swapped(button, "clicked", G_CALLBACK(+[](int* n) { ++*n; }), &mClicks);
    return button;
  }
  // Places the button made in the window, and Show waits for it to show, past
  // the control's first tick (which reports the pointer away).
  bool Show(GtkWidget* button) {
    Place(button);
    const bool ours = VITREL_IS_GTK_BUTTON(button);
    return TurnUntil([&] { return IsShown() && (!ours || mLeaves > 0); });
  }
  void Place(GtkWidget* button) {
    mButton = button;
    gtk_box_append(GTK_BOX(mHolder), button);
  }
  void Remove() {
    gtk_box_remove(GTK_BOX(mHolder), mButton);
    mButton = nullptr;
  }

  // The pointer onto the button's centre, or below the window.
  void PointerIn() { MovePointer(mSize[0] / 2.0, mSize[1] / 2.0); }
  void PointerAway() { MovePointer(mSize[0] / 2.0, mSize[1] + kMargin + 30.0); }
  static void Press() {
    XTestFakeButtonEvent(XDisplay(), 1, True, 0);
    XFlush(XDisplay());
  }
  static void Release() {
    XTestFakeButtonEvent(XDisplay(), 1, False, 0);
    XFlush(XDisplay());
  }

  // One step: waits untimed until the frame clock would paint at once,
  // sends the input, and turns the loop until a frame was painted with
  // `reported` holding; the seconds from the input to the end of that
  // frame, or a negative number if it never came.
  double Step(const std::function<void()>& input, const std::function<bool()>& reported) {
    WaitForFrameSlot();
    mReported = reported;
    mDone = false;
    const gint64 start = g_get_monotonic_time();
    input();
    const bool done = TurnUntil([this] { return mDone; });
    mReported = nullptr;
    return done ? static_cast<double>(mDoneAt - start) * 1e-6 : -1.0;
  }
  // A step whose input is a change in this process (a button made): the
  // seconds until a frame was painted with `reported` holding.
  double StepAfter(gint64 start, const std::function<bool()>& reported) {
    mReported = reported;
    mDone = false;
    const bool done = TurnUntil([this] { return mDone; });
    mReported = nullptr;
    return done ? static_cast<double>(mDoneAt - start) * 1e-6 : -1.0;
  }
  void WaitForFrameSlot() {
    GdkFrameClock* clock = Clock();
    gint64 interval = 0, presentation = 0;
    gdk_frame_clock_get_refresh_info(clock, gdk_frame_clock_get_frame_time(clock), &interval, &presentation);
    if (interval <= 0) interval = 1000000 / 60;
    const gint64 due = mLastPaint + 2 * interval + 1000;  // and a millisecond of slack
    if (const gint64 now = g_get_monotonic_time(); now < due) TurnFor(static_cast<int>((due - now + 999) / 1000));
  }

  // What the button shows, as its own reports and GTK's state say.
  [[nodiscard]] bool IsHovered() const {
    if (VITREL_IS_GTK_BUTTON(mButton)) return mHovered;
    return (gtk_widget_get_state_flags(mButton) & GTK_STATE_FLAG_PRELIGHT) != 0;
  }
  [[nodiscard]] bool IsShown() const {
    graphene_rect_t bounds;
    return mButton != nullptr && gtk_widget_get_mapped(mButton) && gtk_widget_compute_bounds(mButton, mButton, &bounds) &&
           static_cast<int>(bounds.size.width) == mSize[0] && static_cast<int>(bounds.size.height) == mSize[1];
  }

  GtkWidget* Button() const { return mButton; }
  int Presses() const { return mPresses; }
  int Clicks() const { return mClicks; }
  int Enters() const { return mEnters; }
  int Leaves() const { return mLeaves; }

 private:
  GdkFrameClock* Clock() const { return gtk_widget_get_frame_clock(GTK_WIDGET(mWindow)); }
  void AfterPaint() {
    ++mPaints;
    mLastPaint = g_get_monotonic_time();
    if (!mDone && mReported && mReported()) {
      mDone = true;
      mDoneAt = mLastPaint;
    }
  }
  void MovePointer(double x, double y) {
    GtkNative* native = gtk_widget_get_native(mHolder);
    graphene_point_t in = GRAPHENE_POINT_INIT(static_cast<float>(x + kMargin), static_cast<float>(y + kMargin)), out;
    if (!gtk_widget_compute_point(mHolder, GTK_WIDGET(native), &in, &out)) out = in;
    double dx = 0, dy = 0;
    gtk_native_get_surface_transform(native, &dx, &dy);
    ::Window child = 0;
    int sx = 0, sy = 0;
    XTranslateCoordinates(XDisplay(), gdk_x11_surface_get_xid(gtk_native_get_surface(native)),
                          DefaultRootWindow(XDisplay()), static_cast<int>(out.x + dx), static_cast<int>(out.y + dy), &sx,
                          &sy, &child);
    XTestFakeMotionEvent(XDisplay(), -1, sx, sy, 0);
    XFlush(XDisplay());
  }

  int mSize[2];
  GtkWindow* mWindow = nullptr;
  GtkWidget* mHolder = nullptr;
  GtkWidget* mButton = nullptr;
  int mPresses = 0, mClicks = 0, mEnters = 0, mLeaves = 0;
  bool mHovered = false;  // the control's own account, from its signals
  int mPaints = 0;
  gint64 mLastPaint = 0;
  std::function<bool()> mReported;
  bool mDone = false;
  gint64 mDoneAt = 0;
};

// Ends the row when a step's frame never came.
bool Timed(benchmark::State& state, double seconds, double& total, const char* what) {
  if (seconds < 0.0) {
    state.SkipWithError(what);
    return false;
  }
  total += seconds;
  return true;
}

void Flip(benchmark::State& state, bool peer, VitrelStyle style, int width, int height) {
  Scene scene(width, height);
  if (!scene.Show(scene.Make(peer, style))) {
    state.SkipWithError("the button did not show");
    return;
  }
  for (auto _ : state) {
    double seconds = 0.0;
    if (!Timed(state, scene.Step([&] { scene.PointerIn(); }, [&] { return scene.IsHovered(); }), seconds,
               "a hover was not painted") ||
        !Timed(state, scene.Step([&] { scene.PointerAway(); }, [&] { return !scene.IsHovered(); }), seconds,
               "the end of a hover was not painted")) {
      break;
    }
    state.SetIterationTime(seconds);
  }
  if (!peer && scene.Enters() != static_cast<int>(state.iterations())) state.SkipWithError("a flip brought no MouseEnter");
}

void Click(benchmark::State& state, bool peer, VitrelStyle style, int width, int height) {
  Scene scene(width, height);
  if (!scene.Show(scene.Make(peer, style))) {
    state.SkipWithError("the button did not show");
    return;
  }
  // The pointer comes to rest over the button; the first click also takes
  // the focus.
  scene.PointerIn();
  TurnUntil([&] { return scene.IsHovered(); });
  Scene::Press();
  Scene::Release();
  TurnUntil([&] { return scene.Clicks() == 1; });
  const int clicksBefore = scene.Clicks();
  for (auto _ : state) {
    double seconds = 0.0;
    const int presses = scene.Presses() + 1, clicks = scene.Clicks() + 1;
    if (!Timed(state, scene.Step(Scene::Press, [&] { return scene.Presses() == presses; }), seconds,
               "a press was not painted") ||
        !Timed(state, scene.Step(Scene::Release, [&] { return scene.Clicks() == clicks; }), seconds,
               "a release was not painted")) {
      break;
    }
    state.SetIterationTime(seconds);
  }
  if (scene.Clicks() - clicksBefore != static_cast<int>(state.iterations())) {
    state.SkipWithError("a press and release did not click");
  }
}

// One button of the design size made, placed in a shown window, painted in
// its first frame and removed (which destroys it).
void Create(benchmark::State& state, bool peer, VitrelStyle style) {
  Scene scene(195, 119);
  for (auto _ : state) {
    scene.WaitForFrameSlot();
    const gint64 start = g_get_monotonic_time();
    scene.Place(scene.Make(peer, style));
    // The frame it first appears in, after its layout.
    const double shown = scene.StepAfter(start, [&] { return scene.IsShown(); });
    const gint64 removing = g_get_monotonic_time();
    scene.Remove();
    const double removed = static_cast<double>(g_get_monotonic_time() - removing) * 1e-6;
    double seconds = 0.0;
    if (!Timed(state, shown, seconds, "a new button was not painted")) break;
    state.SetIterationTime(seconds + removed);
  }
}

// The pointer resting on the button for a second, the main loop running:
// the process's wakeups and CPU time in that second, less those of the
// same second with the pointer away.
void Rest(benchmark::State& state, bool peer) {
  Scene scene(120, 40);
  if (!scene.Show(scene.Make(peer, VITREL_STYLE_CRYSTAL))) {
    state.SkipWithError("the button did not show");
    return;
  }
  RestingSeconds(
      state, TurnFor,
      [&scene] {
        scene.PointerIn();
        TurnUntil([&scene] { return scene.IsHovered(); });
      },
      [&scene] { return scene.IsHovered(); });
}

struct StyleName {
  VitrelStyle style;
  const char* name;
};
constexpr StyleName kStyles[] = {{VITREL_STYLE_XP_BUTTON, "XP_Button"},
                                 {VITREL_STYLE_XP_TOOLBAR_BUTTON, "XP_ToolBarButton"},
                                 {VITREL_STYLE_CRYSTAL, "Crystal"},
                                 {VITREL_STYLE_ICE_BLOCK, "IceBlock"}};

// Every GTK row, each run by `row` (given the row's peer, style and size).
template <typename Row>
void RegisterEach(const Row& row) {
  for (const auto& [w, h] : kRedrawSizes) {
    const std::string size = SizeName(w, h);
    for (const StyleName& s : kStyles) {
      row("GtkFlip/" + std::string(s.name) + "/" + size, Flip, false, s.style, w, h);
      row("GtkClick/" + std::string(s.name) + "/" + size, Click, false, s.style, w, h);
    }
    row("Peer/GtkButtonFlip/" + size, Flip, true, VITREL_STYLE_XP_BUTTON, w, h);
    row("Peer/GtkButtonClick/" + size, Click, true, VITREL_STYLE_XP_BUTTON, w, h);
  }
}

// The X server the GTK rows run on, for the process's life.
std::unique_ptr<test::Xvfb> gServer;

// Whether GTK runs on a server of the process's own; else why not.
const char* StartGtk() {
  if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) {
    return "the GTK rows run on an X server of their own: Xvfb is not installed (scripts/setup.sh installs it)";
  }
  gServer = std::make_unique<test::Xvfb>();
  if (gServer->Display().empty()) return "the GTK rows' X server (Xvfb) did not start";
  setenv("DISPLAY", gServer->Display().c_str(), 1);
  setenv("GDK_BACKEND", "x11", 1);
  unsetenv("WAYLAND_DISPLAY");
  setenv("GTK_A11Y", "none", 0);
  // The renderer a software desktop paints with; GL on a software
  // rasteriser would time the rasteriser.
  setenv("GSK_RENDERER", "cairo", 0);
  if (std::string(std::getenv("GSK_RENDERER")) == "cairo") setenv("GDK_DEBUG", "gl-disable", 0);
  if (!gtk_init_check()) return "GTK could not open the X server's display";
  g_object_set(gtk_settings_get_default(), "gtk-enable-animations", FALSE, nullptr);
  return nullptr;
}

}  // namespace

void RegisterGtkRows() {
  const char* unavailable = StartGtk();
  const std::string renderer = unavailable == nullptr ? std::getenv("GSK_RENDERER") : "";
  // Each row names the renderer it painted with.
  const auto row = [&](const std::string& name, auto run, auto... arguments) {
    auto* registered = Register(name, [=](benchmark::State& state) {
      if (unavailable != nullptr) {
        state.SkipWithError(unavailable);
        return;
      }
      run(state, arguments...);
      state.SetLabel(renderer);
    });
    return registered;
  };
  RegisterEach([&](const std::string& name, auto run, auto... arguments) {
    row(name, run, arguments...)->UseManualTime()->Iterations(kIterations);
  });
  for (const StyleName& s : kStyles) {
    row("GtkCreate/" + std::string(s.name), Create, false, s.style)->UseManualTime()->Iterations(kIterations);
  }
  row("Peer/GtkButtonCreate", Create, true, VITREL_STYLE_XP_BUTTON)->UseManualTime()->Iterations(kIterations);
  row("GtkRest", Rest, false)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
  row("Peer/GtkButtonRest", Rest, true)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
}

}  // namespace vitrel::bench
