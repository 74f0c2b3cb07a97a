/* A settings window with VitrelGtkButtons where GtkButtons would be: a
 * Crystal toggle that shows itself checked, and Save and Cancel. Save
 * prints what the user chose and closes the window. With --click-save it
 * clicks Sync and Save itself once shown, as a test does.
 *   vitrel_gtk_window [--click-save] */
#include <stdio.h>
#include <string.h>

#include <vitrel/host/gtk/vitrel_gtk_button.h>

typedef struct {
  VitrelGtkButton *sync;
  GtkWindow *window;
  gboolean done;
} Settings;

/* A VitrelGtkButton draws the checked look on demand; a toggle sets it. */
static void on_sync (GtkButton *button, gpointer data) {
  (void) data;
  VitrelGtkButton *sync = VITREL_GTK_BUTTON (button);
  vitrel_gtk_button_set_checked (sync, !vitrel_gtk_button_get_checked (sync));
}

static void on_save (GtkButton *button, gpointer data) {
  (void) button;
  Settings *settings = data;
  printf ("saved, sync %s\n", vitrel_gtk_button_get_checked (settings->sync) ? "on" : "off");
  gtk_window_destroy (settings->window);
}

static void on_cancel (GtkButton *button, gpointer data) {
  (void) button;
  gtk_window_destroy (((Settings *) data)->window);
}

static void on_destroy (GtkWidget *window, gpointer data) {
  (void) window;
  ((Settings *) data)->done = TRUE;
}

/* What the user would do: Sync, then Save, each by the button's own
 * activation. */
static gboolean click_save (gpointer data) {
  GtkWidget **buttons = data;
  gtk_widget_activate (buttons[0]);
  gtk_widget_activate (buttons[1]);
  return G_SOURCE_REMOVE;
}

int main (int argc, char **argv) {
  gtk_init ();
  Settings settings = {NULL, GTK_WINDOW (gtk_window_new ()), FALSE};
  gtk_window_set_title (settings.window, "Vitrel settings");
  g_signal_connect (settings.window, "destroy", G_CALLBACK (on_destroy), &settings);

  GtkWidget *column = gtk_box_new (GTK_ORIENTATION_VERTICAL, 10);
  gtk_window_set_child (settings.window, column);
  GtkWidget *sync = vitrel_gtk_button_new_with_label ("_Sync");
  settings.sync = VITREL_GTK_BUTTON (sync);
  vitrel_gtk_button_set_button_style (settings.sync, VITREL_STYLE_CRYSTAL);
  g_signal_connect (sync, "clicked", G_CALLBACK (on_sync), NULL);
  gtk_box_append (GTK_BOX (column), sync);

  GtkWidget *row = gtk_box_new (GTK_ORIENTATION_HORIZONTAL, 10);
  GtkWidget *save = vitrel_gtk_button_new_with_label ("Sa_ve");
  g_signal_connect (save, "clicked", G_CALLBACK (on_save), &settings);
  gtk_box_append (GTK_BOX (row), save);
  GtkWidget *cancel = vitrel_gtk_button_new_with_label ("Cancel");
  g_signal_connect (cancel, "clicked", G_CALLBACK (on_cancel), &settings);
  gtk_box_append (GTK_BOX (row), cancel);
  gtk_box_append (GTK_BOX (column), row);
  gtk_window_set_default_widget (settings.window, save);

  GtkWidget *buttons[] = {sync, save};
  if (argc > 1 && strcmp (argv[1], "--click-save") == 0) g_idle_add (click_save, buttons);
  gtk_window_present (settings.window);
  while (!settings.done) g_main_context_iteration (NULL, TRUE);
  return 0;
}
