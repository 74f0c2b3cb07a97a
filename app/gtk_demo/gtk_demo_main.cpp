// vitrel-gtk-demo: the GTK button in a GTK 4 window.
//   vitrel-gtk-demo                   the window, to try the buttons
//   vitrel-gtk-demo --screenshot FILE show it, wait until drawn, write a PNG
// The window holds every style in every state (frames of the control's,
// drawn by the headless host), a live button of each style, a toggle group
// whose buttons show Checked, and a button opening a dialog with a default
// button.

#include <gtk/gtk.h>

#include <cstdio>
#include <cstring>
#include <string>

#include <vitrel/control/property_bag.h>
#include <vitrel/host/gtk/vitrel_gtk_button.h>
#include <vitrel/host/headless/headless_host.h>

namespace {

constexpr int kSampleWidth = 96;
constexpr int kSampleHeight = 32;
// The order here is the order of the table's columns, and the loop in StateTable counts on exactly
// five entries.
constexpr vitrel::eState kStates[] = {vitrel::eState::eNormal, vitrel::eState::ePressed, vitrel::eState::eFocus,
                                      vitrel::eState::eHover, vitrel::eState::eChecked};
// Sample indexes these names by the numeric value of the state, not by its position in kStates, so
// they have to follow the order of the enum's values.
constexpr const char* kStateNames[] = {"normal", "pressed", "focus", "hover", "checked"};
// StateTable takes its rows from this array and LiveRow its first four buttons, so the labels in
// LiveRow must keep the same order. Sample casts these values straight to vitrel::eStyle, which
// requires both enums to number the styles alike.
constexpr VitrelStyle kStyles[] = {VITREL_STYLE_XP_BUTTON, VITREL_STYLE_XP_TOOLBAR_BUTTON, VITREL_STYLE_CRYSTAL,
                                   VITREL_STYLE_ICE_BLOCK};

// A frame of the control's in one style and state, as a texture: mask
// pixels transparent.
GdkTexture* Sample(VitrelStyle style, vitrel::eState state) {
  // The host exists only for this call; its frame is copied into memory of the texture's own
  // before the host goes away.
  vitrel::headless::HeadlessHost host;
  vitrel::MemoryPropertyBag bag;
  if (!host.Open(bag).IsOk()) return nullptr;
  (void)host.Button().SetCaption(kStateNames[static_cast<int>(state)]);
  (void)host.Button().SetStyle(static_cast<vitrel::eStyle>(style));
  (void)host.Resize(kSampleWidth, kSampleHeight);
  (void)host.Button().RefreshButton(state);
  const vitrel::Image& frame = host.Visible();
  GBytes* bytes = nullptr;
  {
    // The buffer comes from g_malloc because g_bytes_new_take, which takes it over, releases it
    // with g_free.
    auto* pixels = static_cast<guint32*>(g_malloc(frame.pixels.size() * 4));
    for (std::size_t i = 0; i < frame.pixels.size(); ++i) {
      const vitrel::Color c = frame.pixels[i];
      const guint32 v = c.Value();
      // The colour value holds red in its low byte while the texture's 32-bit pixel wants it in
      // bits 16 to 23, so red and blue trade places and alpha is set: 0x00E3D6C9 becomes
      // 0xFFC9D6E3. Mask pixels become 0, since a premultiplied transparent pixel has zero colour
      // as well.
      pixels[i] = c == vitrel::kMaskColor ? 0u : 0xFF000000u | (v & 0xFF00u) | (v & 0xFFu) << 16 | (v >> 16 & 0xFFu);
    }
    bytes = g_bytes_new_take(pixels, frame.pixels.size() * 4);
  }
  // The last argument is the length of a row in bytes, four per pixel with no padding, matching
  // how the loop above filled the buffer.
  GdkTexture* texture = gdk_memory_texture_new(frame.width, frame.height, GDK_MEMORY_DEFAULT, bytes,
                                               static_cast<gsize>(frame.width) * 4);
  // The texture holds its own reference to the bytes, so only the local one is dropped here.
  g_bytes_unref(bytes);
  return texture;
}

GtkWidget* StateTable() {
  GtkWidget* grid = gtk_grid_new();
  gtk_grid_set_row_spacing(GTK_GRID(grid), 4);
  gtk_grid_set_column_spacing(GTK_GRID(grid), 4);
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 5; ++column) {
      GdkTexture* texture = Sample(kStyles[row], kStates[column]);
      GtkWidget* picture = gtk_picture_new_for_paintable(GDK_PAINTABLE(texture));
      // Without this the grid could squeeze the frames below their drawn size and blur them.
      gtk_picture_set_can_shrink(GTK_PICTURE(picture), FALSE);
      // The picture keeps its own reference, which leaves it as the texture's owner.
      g_object_unref(texture);
      gtk_grid_attach(GTK_GRID(grid), picture, column, row, 1, 1);
    }
  }
  return grid;
}

void ShowDialog(GtkWidget* opener) {
  GtkWidget* dialog = gtk_window_new();
  gtk_window_set_title(GTK_WINDOW(dialog), "Save changes?");
  // The parent is looked up from the clicked button, so the dialog attaches to whichever window
  // holds the opener.
  gtk_window_set_transient_for(GTK_WINDOW(dialog), GTK_WINDOW(gtk_widget_get_root(opener)));
  gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
  GtkWidget* box = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 8);
  GtkWidget* cancel = vitrel_gtk_button_new_with_label("_Cancel");
  GtkWidget* save = vitrel_gtk_button_new_with_label("_Save");
  vitrel_gtk_button_set_button_style(VITREL_GTK_BUTTON(save), VITREL_STYLE_CRYSTAL);
  gtk_box_append(GTK_BOX(box), cancel);
  gtk_box_append(GTK_BOX(box), save);
  gtk_window_set_child(GTK_WINDOW(dialog), box);
  // Save answers the window's default activation without needing the focus.
  gtk_window_set_default_widget(GTK_WINDOW(dialog), save);
  for (GtkWidget* button : {cancel, save}) {
    // The swapped connection passes the dialog as the first argument, so gtk_window_destroy
    // receives the window and not the button. Both buttons therefore just close the dialog.
    g_signal_connect_swapped(button, "clicked", G_CALLBACK(gtk_window_destroy), dialog);
  }
  gtk_window_present(GTK_WINDOW(dialog));
}

GtkWidget* LiveRow() {
  GtkWidget* box = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 8);
  const char* labels[] = {"_XP", "_Toolbar", "C_rystal", "_IceBlock"};
  for (int i = 0; i < 4; ++i) {
    GtkWidget* button = vitrel_gtk_button_new_with_label(labels[i]);
    vitrel_gtk_button_set_button_style(VITREL_GTK_BUTTON(button), kStyles[i]);
    gtk_box_append(GTK_BOX(box), button);
  }
  // A toggle group: the clicked one shows Checked, the others not.
  GtkWidget* group = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
  for (const char* label : {"_Left", "_Centre", "Ri_ght"}) {
    GtkWidget* toggle = vitrel_gtk_button_new_with_label(label);
    vitrel_gtk_button_set_button_style(VITREL_GTK_BUTTON(toggle), VITREL_STYLE_XP_TOOLBAR_BUTTON);
    // The lambda captures nothing, so it converts to the plain function pointer a GTK signal
    // needs; it finds the group through the clicked button's parent. Clicking Centre sets Left and
    // Right to unchecked and Centre to checked, and clicking the checked button again leaves it
    // checked. Each child is cast to a Vitrel button, so nothing else may be put in this box.
    g_signal_connect(toggle, "clicked", G_CALLBACK(+[](GtkWidget* self, gpointer) {
                       for (GtkWidget* at = gtk_widget_get_first_child(gtk_widget_get_parent(self)); at != nullptr;
                            at = gtk_widget_get_next_sibling(at)) {
                         vitrel_gtk_button_set_checked(VITREL_GTK_BUTTON(at), at == self);
                       }
                     }),
                     nullptr);
    gtk_box_append(GTK_BOX(group), toggle);
  }
  // The handler runs only on a click, so the first button is checked here to start the group with
  // one choice made.
  vitrel_gtk_button_set_checked(VITREL_GTK_BUTTON(gtk_widget_get_first_child(group)), TRUE);
  gtk_box_append(GTK_BOX(box), group);
  GtkWidget* opener = vitrel_gtk_button_new_with_label("_Dialog…");
  g_signal_connect(opener, "clicked", G_CALLBACK(ShowDialog), nullptr);
  gtk_box_append(GTK_BOX(box), opener);
  return box;
}

// The window as its renderer draws it, written as a PNG; false on failure.
bool WriteScreenshot(GtkWindow* window, const char* file) {
  GtkWidget* child = gtk_window_get_child(window);
  GtkSnapshot* snapshot = gtk_snapshot_new();
  // The window's own background, which its child lies on.
  GdkRGBA background = {1.0f, 1.0f, 1.0f, 1.0f};
  // The lookup is deprecated in GTK 4, hence the silenced warnings. If the theme does not define
  // the colour, the white set above stays.
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  (void)gtk_style_context_lookup_color(gtk_widget_get_style_context(GTK_WIDGET(window)), "window_bg_color", &background);
  G_GNUC_END_IGNORE_DEPRECATIONS
  const graphene_rect_t whole = GRAPHENE_RECT_INIT(0.0f, 0.0f, static_cast<float>(gtk_widget_get_width(GTK_WIDGET(window))),
                                                   static_cast<float>(gtk_widget_get_height(GTK_WIDGET(window))));
  // Nodes are painted in the order they are appended, so the background has to come before the
  // child.
  gtk_snapshot_append_color(snapshot, &background, &whole);
  gtk_widget_snapshot_child(GTK_WIDGET(window), child, snapshot);
  // This call consumes the snapshot, so the early return below has nothing left to release.
  GskRenderNode* node = gtk_snapshot_free_to_node(snapshot);
  if (node == nullptr) return false;
  graphene_rect_t bounds;
  gsk_render_node_get_bounds(node, &bounds);
  // The window has a renderer only once it is realized, which is why main waits for it to be
  // mapped before calling this function.
  GdkTexture* texture = gsk_renderer_render_texture(gtk_native_get_renderer(GTK_NATIVE(window)), node, &bounds);
  const bool saved = gdk_texture_save_to_png(texture, file);
  g_object_unref(texture);
  gsk_render_node_unref(node);
  return saved;
}

}  // namespace

// Exit status 2 means a bad command line, and 1 means no display or a screenshot that could not be
// written.
int main(int argc, char** argv) {
  const char* screenshot = nullptr;
  for (int i = 1; i < argc; ++i) {
    // FILE must follow the option; a final "--screenshot" with nothing after it takes the error
    // branch as well. If the option is repeated, the last file wins.
    if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc) {
      screenshot = argv[++i];
    } else {
      std::fprintf(stderr, "vitrel-gtk-demo: unknown argument '%s'; the only option is --screenshot FILE\n", argv[i]);
      return 2;
    }
  }
  // This has to succeed before any widget is created. Unlike gtk_init, it returns false without a
  // display instead of ending the process, so the message can be printed.
  if (!gtk_init_check()) {
    std::fprintf(stderr, "vitrel-gtk-demo: no display to open\n");
    return 1;
  }
  GtkWidget* window = gtk_window_new();
  gtk_window_set_title(GTK_WINDOW(window), "vitrel-gtk-demo");
  GtkWidget* column = gtk_box_new(GTK_ORIENTATION_VERTICAL, 12);
  gtk_widget_set_margin_start(column, 12);
  gtk_widget_set_margin_end(column, 12);
  gtk_widget_set_margin_top(column, 12);
  gtk_widget_set_margin_bottom(column, 12);
  gtk_box_append(GTK_BOX(column), StateTable());
  gtk_box_append(GTK_BOX(column), LiveRow());
  gtk_window_set_child(GTK_WINDOW(window), column);
  gtk_window_present(GTK_WINDOW(window));

  bool done = false;
  // There is no GtkApplication to end the program, so closing the window sets this flag and the
  // loop at the end of main stops. The handler holds a pointer to a local of main, which is still
  // in scope on both paths when the window is destroyed.
  g_signal_connect_swapped(window, "destroy", G_CALLBACK(+[](bool* flag) { *flag = true; }), &done);
  // The first loop may block, as it waits for events that map and size the window; the second only
  // drains what is already queued, so pending layout and drawing finish before the picture is
  // taken.
  if (screenshot != nullptr) {
    // Drawn once the window has been allocated and mapped.
    while (!gtk_widget_get_mapped(column) || gtk_widget_get_width(column) == 0) g_main_context_iteration(nullptr, TRUE);
    while (g_main_context_pending(nullptr)) g_main_context_iteration(nullptr, FALSE);
    // The picture is taken before the window is destroyed, because the child and the renderer it
    // uses belong to the window.
    const bool saved = WriteScreenshot(GTK_WINDOW(window), screenshot);
    gtk_window_destroy(GTK_WINDOW(window));
    if (!saved) {
      std::fprintf(stderr, "vitrel-gtk-demo: could not write '%s'\n", screenshot);
      return 1;
    }
    return 0;
  }
  while (!done) g_main_context_iteration(nullptr, TRUE);
  return 0;
}
