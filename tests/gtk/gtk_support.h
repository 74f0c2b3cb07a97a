#pragma once

// What the GTK button's tests share: a window on the test's own X server,
// the main loop turned until something happened, real input through the X
// server's test extension, and the widget's pixels as GTK's renderer draws
// them.

#include <X11/extensions/XTest.h>
#include <gdk/x11/gdkx.h>
#include <gtk/gtk.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include <vitrel/host/gtk/vitrel_gtk_button.h>
#include <vitrel/render/image.h>

namespace vitrel::test {

// Turns the main loop until `done` holds, or for at most `limitMs` (a bound
// for a report that never comes, not a measurement); whether it held.
inline bool TurnUntil(const std::function<bool()>& done, int limitMs = 3000) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    g_main_context_iteration(nullptr, FALSE);
  }
  return true;
}

// Turns the main loop until nothing is pending and the X server has
// answered everything sent to it.
inline void Settle() {
  Display* x = gdk_x11_display_get_xdisplay(gdk_display_get_default());
  for (int round = 0; round < 3; ++round) {
    XSync(x, False);
    while (g_main_context_pending(nullptr)) g_main_context_iteration(nullptr, FALSE);
  }
}

inline Display* XDisplay() { return gdk_x11_display_get_xdisplay(gdk_display_get_default()); }

// Where the window under test last saw the pointer move, in its own pixels.
inline graphene_point_t gLastMotion = GRAPHENE_POINT_INIT(-1.0f, -1.0f);

inline void SeeMotion(GtkEventControllerMotion*, double x, double y) {
  gLastMotion = GRAPHENE_POINT_INIT(static_cast<float>(x), static_cast<float>(y));
}

// A toplevel window holding `child` at (10, 10), shown and mapped, with the
// pointer away from it.
inline GtkWindow* ShowInWindow(GtkWidget* child, GtkWidget** fixedOut = nullptr) {
  XTestFakeMotionEvent(XDisplay(), -1, 700, 500, 0);
  XSync(XDisplay(), False);
  GtkWidget* window = gtk_window_new();
  gtk_window_set_default_size(GTK_WINDOW(window), 200, 120);
  GtkWidget* fixed = gtk_fixed_new();
  gtk_fixed_put(GTK_FIXED(fixed), child, 10, 10);
  gtk_window_set_child(GTK_WINDOW(window), fixed);
  // The control's first tick raises a leave: the button at rest from then.
  int leaves = 0;
  if (VITREL_IS_GTK_BUTTON(child)) {
    g_signal_connect_swapped(child, "mouse-leave", G_CALLBACK(+[](int* n) { ++*n; }), &leaves);
  } else {
    leaves = 1;
  }
  // GTK hands pointer moves on at its next frame: MovePointer waits until
  // the window has seen the move.
  GtkEventController* motion = gtk_event_controller_motion_new();
  gtk_event_controller_set_propagation_phase(motion, GTK_PHASE_CAPTURE);
  g_signal_connect(motion, "motion", G_CALLBACK(SeeMotion), nullptr);
  gtk_widget_add_controller(window, motion);
  gtk_window_present(GTK_WINDOW(window));
  TurnUntil([&] { return gtk_widget_get_mapped(child) && gtk_widget_get_width(child) > 0 && leaves > 0; });
  g_signal_handlers_disconnect_matched(child, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, &leaves);
  Settle();
  if (fixedOut != nullptr) *fixedOut = fixed;
  return GTK_WINDOW(window);
}

// Where (x, y) of `widget` lies on the X screen.
inline void ToScreen(GtkWidget* widget, double x, double y, int& sx, int& sy) {
  GtkNative* native = gtk_widget_get_native(widget);
  graphene_point_t in = GRAPHENE_POINT_INIT(static_cast<float>(x), static_cast<float>(y)), out;
  if (!gtk_widget_compute_point(widget, GTK_WIDGET(native), &in, &out)) out = in;
  double dx = 0, dy = 0;
  gtk_native_get_surface_transform(native, &dx, &dy);
  GdkSurface* surface = gtk_native_get_surface(native);
  Display* display = gdk_x11_display_get_xdisplay(gdk_surface_get_display(surface));
  Window child = 0;
  // The X server counts device pixels.
  const int scale = gdk_surface_get_scale_factor(surface);
  XTranslateCoordinates(display, gdk_x11_surface_get_xid(surface), DefaultRootWindow(display),
                        static_cast<int>((out.x + dx) * scale), static_cast<int>((out.y + dy) * scale), &sx, &sy,
                        &child);
}

// Real input, through the X server.
inline void MovePointer(GtkWidget* widget, double x, double y) {
  int sx = 0, sy = 0;
  ToScreen(widget, x, y, sx, sy);
  XTestFakeMotionEvent(XDisplay(), -1, sx, sy, 0);
  graphene_point_t in = GRAPHENE_POINT_INIT(static_cast<float>(x), static_cast<float>(y)), at;
  if (gtk_widget_compute_point(widget, GTK_WIDGET(gtk_widget_get_root(widget)), &in, &at)) {
    TurnUntil([&] { return std::abs(gLastMotion.x - at.x) < 1.0f && std::abs(gLastMotion.y - at.y) < 1.0f; }, 1000);
  }
  Settle();
}
inline void PressButton(unsigned button = 1) {
  XTestFakeButtonEvent(XDisplay(), button, True, 0);
  Settle();
}
inline void ReleaseButton(unsigned button = 1) {
  XTestFakeButtonEvent(XDisplay(), button, False, 0);
  Settle();
}
inline void TapKey(KeySym key, KeySym modifier = 0) {
  Display* x = XDisplay();
  if (modifier != 0) XTestFakeKeyEvent(x, XKeysymToKeycode(x, modifier), True, 0);
  XTestFakeKeyEvent(x, XKeysymToKeycode(x, key), True, 0);
  XTestFakeKeyEvent(x, XKeysymToKeycode(x, key), False, 0);
  if (modifier != 0) XTestFakeKeyEvent(x, XKeysymToKeycode(x, modifier), False, 0);
  Settle();
}

// What the widget's own snapshot gives GTK to draw (the widget paintable
// would give the node of the window's last frame instead).
inline GskRenderNode* WidgetNode(GtkWidget* widget) {
  GtkSnapshot* snapshot = gtk_snapshot_new();
  GTK_WIDGET_GET_CLASS(widget)->snapshot(widget, snapshot);
  return gtk_snapshot_free_to_node(snapshot);
}

// The widget as GTK's renderer for its window draws it, premultiplied
// ARGB32 in native byte order, at the window's device pixels.
inline std::vector<std::uint32_t> RenderedPixels(GtkWidget* widget, int& width, int& height) {
  const int scale = gtk_widget_get_scale_factor(widget);
  const int w = gtk_widget_get_width(widget), h = gtk_widget_get_height(widget);
  GskRenderNode* node = WidgetNode(widget);
  width = w * scale;
  height = h * scale;
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  if (node == nullptr) return pixels;
  GskRenderer* renderer = gtk_native_get_renderer(gtk_widget_get_native(widget));
  GskTransform* twice = gsk_transform_scale(nullptr, static_cast<float>(scale), static_cast<float>(scale));
  GskRenderNode* scaled = scale == 1 ? gsk_render_node_ref(node) : gsk_transform_node_new(node, twice);
  gsk_transform_unref(twice);  // the node keeps its own reference
  const graphene_rect_t device = GRAPHENE_RECT_INIT(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height));
  GdkTexture* texture = gsk_renderer_render_texture(renderer, scaled, &device);
  gdk_texture_download(texture, reinterpret_cast<guchar*>(pixels.data()), static_cast<gsize>(width) * 4);
  g_object_unref(texture);
  gsk_render_node_unref(scaled);
  gsk_render_node_unref(node);
  return pixels;
}

// A frame of the control's as GTK should show it.
inline std::vector<std::uint32_t> ExpectedPixels(const Image& frame) {
  std::vector<std::uint32_t> pixels;
  pixels.reserve(frame.pixels.size());
  for (const Color c : frame.pixels) {
    const std::uint32_t v = c.Value();
    pixels.push_back(c == kMaskColor ? 0u : 0xFF000000u | (v & 0xFF00u) | (v & 0xFFu) << 16 | (v >> 16 & 0xFFu));
  }
  return pixels;
}

// The texture GTK was given for the widget last, null for none.
inline GdkTexture* ShownTexture(GtkWidget* widget) {
  GskRenderNode* node = WidgetNode(widget);
  GdkTexture* texture = nullptr;
  for (GskRenderNode* at = node; at != nullptr;) {
    const GskRenderNodeType type = gsk_render_node_get_node_type(at);
    if (type == GSK_TEXTURE_NODE) {
      texture = gsk_texture_node_get_texture(at);
      break;
    }
    if (type == GSK_TRANSFORM_NODE) at = gsk_transform_node_get_child(at);
    else if (type == GSK_CONTAINER_NODE && gsk_container_node_get_n_children(at) == 1) at = gsk_container_node_get_child(at, 0);
    else break;
  }
  if (node != nullptr) gsk_render_node_unref(node);
  return texture;  // the widget's host keeps it
}

}  // namespace vitrel::test
