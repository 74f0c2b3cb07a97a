/* A C program of a user's: a button of every style shown in a window, each
 * drawn (its face opaque in the window's frame) and clicked once through
 * GTK's own activation, against the installed button. */
#include <stdint.h>
#include <stdio.h>
#include <vitrel/host/gtk/vitrel_gtk_button.h>

static void on_clicked (GtkButton *button, int *clicks) { (void) button; ++*clicks; }

/* The alpha of the middle of what the window last showed of `widget`, or
 * -1 before it showed anything. */
static int shown_alpha (GtkWidget *widget) {
  const int width = gtk_widget_get_width (widget), height = gtk_widget_get_height (widget);
  if (width <= 0 || height <= 0) return -1;
  GdkPaintable *paintable = gtk_widget_paintable_new (widget);
  GtkSnapshot *snapshot = gtk_snapshot_new ();
  gdk_paintable_snapshot (paintable, GDK_SNAPSHOT (snapshot), width, height);
  GskRenderNode *node = gtk_snapshot_free_to_node (snapshot);
  int alpha = -1;
  if (node != NULL) {
    const graphene_rect_t area = GRAPHENE_RECT_INIT (0.0f, 0.0f, (float) width, (float) height);
    GskRenderer *renderer = gtk_native_get_renderer (gtk_widget_get_native (widget));
    GdkTexture *texture = gsk_renderer_render_texture (renderer, node, &area);
    uint32_t *pixels = g_new0 (uint32_t, (gsize) width * (gsize) height);
    gdk_texture_download (texture, (guchar *) pixels, (gsize) width * 4);
    alpha = (int) (pixels[(height / 2) * width + width / 2] >> 24);
    g_free (pixels);
    g_object_unref (texture);
    gsk_render_node_unref (node);
  }
  g_object_unref (paintable);
  return alpha;
}

int main (void) {
  gtk_init ();
  GtkWidget *window = gtk_window_new ();
  GtkWidget *box = gtk_box_new (GTK_ORIENTATION_HORIZONTAL, 4);
  gtk_window_set_child (GTK_WINDOW (window), box);
  const VitrelStyle styles[] = {VITREL_STYLE_XP_BUTTON, VITREL_STYLE_XP_TOOLBAR_BUTTON, VITREL_STYLE_CRYSTAL,
                                VITREL_STYLE_ICE_BLOCK};
  int clicks[4] = {0, 0, 0, 0};
  for (int i = 0; i < 4; ++i) {
    GtkWidget *save = vitrel_gtk_button_new_with_label ("_Save");
    vitrel_gtk_button_set_button_style (VITREL_GTK_BUTTON (save), styles[i]);
    gtk_widget_set_size_request (save, 80, 30);
    g_signal_connect (save, "clicked", G_CALLBACK (on_clicked), &clicks[i]);
    gtk_box_append (GTK_BOX (box), save);
  }
  gtk_window_present (GTK_WINDOW (window));
  /* Until every button is in a frame the window drew, or ten seconds. */
  int drawn = 0;
  const gint64 end = g_get_monotonic_time () + 10 * G_USEC_PER_SEC;
  while (drawn < 4 && g_get_monotonic_time () < end) {
    g_main_context_iteration (NULL, FALSE);
    drawn = 0;
    for (GtkWidget *child = gtk_widget_get_first_child (box); child != NULL; child = gtk_widget_get_next_sibling (child))
      drawn += shown_alpha (child) == 0xFF ? 1 : 0;
  }
  for (GtkWidget *child = gtk_widget_get_first_child (box); child != NULL; child = gtk_widget_get_next_sibling (child))
    gtk_widget_activate (child);
  while (g_main_context_pending (NULL)) g_main_context_iteration (NULL, FALSE);
  int total = 0, each = 1;
  for (int i = 0; i < 4; ++i) {
    total += clicks[i];
    each = each && clicks[i] == 1;
  }
  GtkWidget *last = gtk_widget_get_last_child (box);
  printf ("%d drawn, %d clicks, caption %s, style %d\n", drawn, total,
          vitrel_gtk_button_get_caption (VITREL_GTK_BUTTON (last)),
          (int) vitrel_gtk_button_get_button_style (VITREL_GTK_BUTTON (last)));
  gtk_window_destroy (GTK_WINDOW (window));
  return drawn == 4 && each ? 0 : 1;
}
