/* A C program of a user's: every style, driven through GTK's own
 * activation and the properties, against the installed button. */
#include <stdio.h>
#include <vitrel/host/gtk/vitrel_gtk_button.h>

static void on_clicked (GtkButton *button, int *clicks) { (void) button; ++*clicks; }

int main (void) {
  gtk_init ();
  GtkWidget *window = gtk_window_new ();
  GtkWidget *box = gtk_box_new (GTK_ORIENTATION_HORIZONTAL, 4);
  gtk_window_set_child (GTK_WINDOW (window), box);
  const VitrelStyle styles[] = {VITREL_STYLE_XP_BUTTON, VITREL_STYLE_XP_TOOLBAR_BUTTON, VITREL_STYLE_CRYSTAL,
                                VITREL_STYLE_ICE_BLOCK};
  int clicks = 0;
  for (int i = 0; i < 4; ++i) {
    GtkWidget *save = vitrel_gtk_button_new_with_label ("_Save");
    vitrel_gtk_button_set_button_style (VITREL_GTK_BUTTON (save), styles[i]);
    g_signal_connect (save, "clicked", G_CALLBACK (on_clicked), &clicks);
    gtk_box_append (GTK_BOX (box), save);
  }
  gtk_window_present (GTK_WINDOW (window));
  for (GtkWidget *child = gtk_widget_get_first_child (box); child != NULL; child = gtk_widget_get_next_sibling (child))
    gtk_widget_activate (child);
  while (g_main_context_pending (NULL)) g_main_context_iteration (NULL, FALSE);
  GtkWidget *last = gtk_widget_get_last_child (box);
  printf ("%d clicks, caption %s, style %d\n", clicks, vitrel_gtk_button_get_caption (VITREL_GTK_BUTTON (last)),
          (int) vitrel_gtk_button_get_button_style (VITREL_GTK_BUTTON (last)));
  gtk_window_destroy (GTK_WINDOW (window));
  return clicks == 4 ? 0 : 1;
}
