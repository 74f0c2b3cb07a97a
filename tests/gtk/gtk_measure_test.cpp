// The GTK button's size: what a GtkButton showing the same label (and
// picture) measures beside it, in the theme of the moment, so that the two
// line up in a dialog's action area.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <vitrel/render/image.h>  // before X11, whose Status is a macro

#include "gtk_support.h"

namespace vitrel::test {
namespace {

// A picture of 24 x 16 opaque pixels.
GdkTexture* SmallPicture() {
  std::vector<std::uint8_t> pixels(24 * 16 * 4, 0xFF);
  for (std::size_t i = 0; i < pixels.size(); i += 4) pixels[i + 1] = 0x40;
  GBytes* bytes = g_bytes_new(pixels.data(), pixels.size());
  GdkTexture* texture = gdk_memory_texture_new(24, 16, GDK_MEMORY_R8G8B8A8, bytes, 24 * 4);
  g_bytes_unref(bytes);
  return texture;
}

struct Measured {
  int width, height;  // natural
  int minWidth, minHeight;
};

Measured MeasureOf(GtkWidget* widget) {
  Measured m{};
  gtk_widget_measure(widget, GTK_ORIENTATION_HORIZONTAL, -1, &m.minWidth, &m.width, nullptr, nullptr);
  gtk_widget_measure(widget, GTK_ORIENTATION_VERTICAL, -1, &m.minHeight, &m.height, nullptr, nullptr);
  return m;
}

struct SizeCase {
  const char* name;
  const char* label;
  bool picture;
  VitrelPictureAlignment alignment;
};

// A GtkButton as a GTK program shows a label, or a picture and a label.
GtkWidget* PeerOf(const SizeCase& c, GdkTexture* picture) {
  if (!c.picture) return gtk_button_new_with_mnemonic(c.label);
  const bool beside = c.alignment == VITREL_PICTURE_ALIGNMENT_LEFT || c.alignment == VITREL_PICTURE_ALIGNMENT_RIGHT;
  GtkWidget* box = gtk_box_new(beside ? GTK_ORIENTATION_HORIZONTAL : GTK_ORIENTATION_VERTICAL, 0);
  GtkWidget* image = gtk_picture_new_for_paintable(GDK_PAINTABLE(picture));
  gtk_picture_set_can_shrink(GTK_PICTURE(image), FALSE);
  GtkWidget* label = gtk_label_new_with_mnemonic(c.label);
  const bool first = c.alignment == VITREL_PICTURE_ALIGNMENT_TOP || c.alignment == VITREL_PICTURE_ALIGNMENT_LEFT;
  gtk_box_append(GTK_BOX(box), first ? image : label);
  gtk_box_append(GTK_BOX(box), first ? label : image);
  GtkWidget* button = gtk_button_new();
  gtk_button_set_child(GTK_BUTTON(button), box);
  return button;
}

class SizeTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(SizeTest, MeasuresAsAGtkButtonBesideIt) {
  const SizeCase& c = GetParam();
  GdkTexture* picture = SmallPicture();
  GtkWidget* row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 6);
  GtkWidget* peer = PeerOf(c, picture);
  GtkWidget* button = vitrel_gtk_button_new_with_label(c.label);
  if (c.picture) {
    vitrel_gtk_button_set_picture(VITREL_GTK_BUTTON(button), picture);
    vitrel_gtk_button_set_picture_alignment(VITREL_GTK_BUTTON(button), c.alignment);
  }
  gtk_box_append(GTK_BOX(row), peer);
  gtk_box_append(GTK_BOX(row), button);
  GtkWindow* window = ShowInWindow(row);
  const Measured ours = MeasureOf(button), theirs = MeasureOf(peer);
  EXPECT_EQ(ours.width, theirs.width);
  EXPECT_EQ(ours.height, theirs.height);
  EXPECT_LE(ours.minWidth, ours.width);
  EXPECT_LE(ours.minHeight, ours.height);
  // The row gives both the same height (its least: the window holds it
  // in a GtkFixed).
  graphene_rect_t a, b;
  ASSERT_TRUE(gtk_widget_compute_bounds(peer, row, &a));
  ASSERT_TRUE(gtk_widget_compute_bounds(button, row, &b));
  EXPECT_EQ(a.size.height, b.size.height);
  gtk_window_destroy(window);
  g_object_unref(picture);
  Settle();
}

INSTANTIATE_TEST_SUITE_P(
    Contents, SizeTest,
    ::testing::Values(SizeCase{"Mnemonic", "_Save", false, VITREL_PICTURE_ALIGNMENT_TOP},
                      SizeCase{"Short", "OK", false, VITREL_PICTURE_ALIGNMENT_TOP},
                      SizeCase{"Long", "Save the document under another name", false, VITREL_PICTURE_ALIGNMENT_TOP},
                      SizeCase{"Empty", "", false, VITREL_PICTURE_ALIGNMENT_TOP},
                      SizeCase{"PictureAbove", "_Open", true, VITREL_PICTURE_ALIGNMENT_TOP},
                      SizeCase{"PictureBelow", "_Open", true, VITREL_PICTURE_ALIGNMENT_BOTTOM},
                      SizeCase{"PictureLeft", "_Open", true, VITREL_PICTURE_ALIGNMENT_LEFT},
                      SizeCase{"PictureRight", "_Open", true, VITREL_PICTURE_ALIGNMENT_RIGHT}),
    [](const auto& info) { return std::string(info.param.name); });

// In a dialog's action area, between GtkButtons: the same height and line,
// and the width a GtkButton of the same label takes there.
TEST(GtkMeasureTest, LinesUpWithGtkButtonsInADialogsActionArea) {
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  GtkWidget* dialog = gtk_dialog_new();
  GtkWidget* cancel = gtk_dialog_add_button(GTK_DIALOG(dialog), "_Cancel", GTK_RESPONSE_CANCEL);
  GtkWidget* button = vitrel_gtk_button_new_with_label("_Save");
  gtk_dialog_add_action_widget(GTK_DIALOG(dialog), button, GTK_RESPONSE_OK);
  GtkWidget* peer = gtk_dialog_add_button(GTK_DIALOG(dialog), "_Save", GTK_RESPONSE_APPLY);
  G_GNUC_END_IGNORE_DEPRECATIONS
  gtk_window_present(GTK_WINDOW(dialog));
  ASSERT_TRUE(TurnUntil([&] { return gtk_widget_get_mapped(button) && gtk_widget_get_mapped(peer); }));
  Settle();
  graphene_rect_t a, b, c;
  ASSERT_TRUE(gtk_widget_compute_bounds(cancel, dialog, &a));
  ASSERT_TRUE(gtk_widget_compute_bounds(button, dialog, &b));
  ASSERT_TRUE(gtk_widget_compute_bounds(peer, dialog, &c));
  EXPECT_EQ(b.origin.y, a.origin.y);
  EXPECT_EQ(b.size.height, a.size.height);
  EXPECT_EQ(b.size.width, c.size.width);
  gtk_window_destroy(GTK_WINDOW(dialog));
  Settle();
}

// The theme changes what a GtkButton measures: the button follows.
TEST(GtkMeasureTest, FollowsTheTheme) {
  GtkWidget* row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 6);
  GtkWidget* peer = gtk_button_new_with_mnemonic("_Save");
  GtkWidget* button = vitrel_gtk_button_new_with_label("_Save");
  gtk_box_append(GTK_BOX(row), peer);
  gtk_box_append(GTK_BOX(row), button);
  GtkWindow* window = ShowInWindow(row);
  const Measured before = MeasureOf(button);
  GtkCssProvider* roomy = gtk_css_provider_new();
  gtk_css_provider_load_from_data(roomy, "button { padding: 20px 40px; min-height: 50px; }", -1);
  GdkDisplay* display = gdk_display_get_default();
  gtk_style_context_add_provider_for_display(display, GTK_STYLE_PROVIDER(roomy), GTK_STYLE_PROVIDER_PRIORITY_USER);
  // The new style takes effect at the window's next frame.
  ASSERT_TRUE(TurnUntil([&] { return MeasureOf(peer).width > before.width; }));
  Settle();
  const Measured after = MeasureOf(button), theirs = MeasureOf(peer);
  EXPECT_GT(after.width, before.width);
  EXPECT_GT(after.height, before.height);
  EXPECT_EQ(after.width, theirs.width);
  EXPECT_EQ(after.height, theirs.height);
  gtk_style_context_remove_provider_for_display(display, GTK_STYLE_PROVIDER(roomy));
  g_object_unref(roomy);
  EXPECT_TRUE(TurnUntil([&] { return MeasureOf(button).width == before.width; }));
  gtk_window_destroy(window);
  Settle();
}

// The measuring button is nobody's to reach: the button has one label
// child that GTK knows as its own, and the focus stops at the button.
TEST(GtkMeasureTest, TheMeasuringButtonIsNeitherFocusedNorPicked) {
  GtkWidget* button = vitrel_gtk_button_new_with_label("_Save");
  gtk_widget_set_size_request(button, 80, 30);
  GtkWindow* window = ShowInWindow(button);
  gtk_widget_grab_focus(button);
  EXPECT_EQ(gtk_root_get_focus(GTK_ROOT(window)), button);
  EXPECT_FALSE(gtk_widget_child_focus(button, GTK_DIR_TAB_FORWARD) && gtk_root_get_focus(GTK_ROOT(window)) != button);
  graphene_point_t in = GRAPHENE_POINT_INIT(40.0f, 15.0f), at;
  ASSERT_TRUE(gtk_widget_compute_point(button, GTK_WIDGET(window), &in, &at));
  EXPECT_EQ(gtk_widget_pick(GTK_WIDGET(window), at.x, at.y, GTK_PICK_DEFAULT), button);
  gtk_window_destroy(window);
  Settle();
}

}  // namespace
}  // namespace vitrel::test
