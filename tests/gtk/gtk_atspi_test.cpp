// VitrelGtkButton as a screen reader reads it through AT-SPI: on an X
// server of the test's own and a session bus of its own (ctest runs it
// under dbus-run-session), an assistive client in a process of its own
// (atspi_client.py, through the Atspi typelib) reads a GTK button and a
// VitrelGtkButton side by side, which must read alike (role, name, actions
// and states; a button whose `checked` the application writes is a
// toggle button, as a GtkToggleButton reads), then presses the VitrelGtkButton through its first action,
// which must click it once.

#include <gtest/gtest.h>

#include <glib-unix.h>
#include <gtk/gtk.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include <vitrel/host/gtk/vitrel_gtk_button.h>

#include "../qt/xvfb.h"

namespace vitrel::test {
namespace {

constexpr const char* kApplication = "vitrel-gtk-atspi-test";

void Turn(const std::function<bool()>& done, int limitMs) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
  while (!done() && std::chrono::steady_clock::now() < end) g_main_context_iteration(nullptr, FALSE);
}

// Runs the client while the main loop answers its calls; its output lines,
// or none if it failed.
std::vector<std::string> RunClient(const std::vector<std::string>& arguments) {
  std::vector<char*> argv = {const_cast<char*>("/usr/bin/python3"), const_cast<char*>(VITREL_ATSPI_CLIENT),
                             const_cast<char*>(kApplication)};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  GPid pid = 0;
  int out = -1;
  GError* error = nullptr;
  if (!g_spawn_async_with_pipes(nullptr, argv.data(), nullptr, G_SPAWN_DO_NOT_REAP_CHILD, nullptr, nullptr, &pid,
                                nullptr, &out, nullptr, &error)) {
    ADD_FAILURE() << error->message;
    g_error_free(error);
    return {};
  }
  struct Exit {
    bool done = false;
    int status = 0;
  } exit;
  g_child_watch_add(pid, +[](GPid, int status, gpointer data) {
    auto* e = static_cast<Exit*>(data);
    e->done = true;
    e->status = status;
  }, &exit);
  std::string text;
  g_unix_set_fd_nonblocking(out, TRUE, nullptr);
  Turn([&] {
    char buffer[4096];
    for (ssize_t n; (n = read(out, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
    return exit.done;
  }, 20000);
  char buffer[4096];
  for (ssize_t n; (n = read(out, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
  close(out);
  g_spawn_close_pid(pid);
  EXPECT_TRUE(exit.done) << "the client never ended";
  EXPECT_TRUE(g_spawn_check_wait_status(exit.status, nullptr)) << "the client failed: " << text;
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

struct AtSpiCase {
  const char* name;
  const char* shown;          // what the button prints: its name
  const char* peerName;       // its GTK peer's name, as GTK gives it
  std::function<GtkWidget*()> peer;
  std::function<GtkWidget*()> vitrel;
  const char* role;
  bool pressed;               // whether both read as pressed down
};

class AtSpiTest : public ::testing::TestWithParam<AtSpiCase> {};

TEST_P(AtSpiTest, ReadsAsItsGtkPeerAndItsActionClicksOnce) {
  const AtSpiCase& c = GetParam();
  GtkWidget* window = gtk_window_new();
  gtk_window_set_title(GTK_WINDOW(window), c.name);
  GtkWidget* box = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 8);
  GtkWidget* peer = c.peer();
  GtkWidget* button = c.vitrel();
  gtk_box_append(GTK_BOX(box), peer);
  gtk_box_append(GTK_BOX(box), button);
  gtk_window_set_child(GTK_WINDOW(window), box);
  gtk_window_present(GTK_WINDOW(window));
  Turn([&] { return gtk_widget_get_mapped(button); }, 3000);
  int clicks = 0;
  g_signal_connect_swapped(button, "clicked", G_CALLBACK(+[](int* n) { ++*n; }), &clicks);

  const std::vector<std::string> seen =
      RunClient({"--window", c.name, "--names", std::string(c.shown) + "," + c.peerName, "--count", "2", "--press",
                 std::string(c.shown) + ":" + (c.shown == std::string(c.peerName) ? "1" : "0")});
  std::string all;
  for (const std::string& line : seen) all += line + "\n";
  ASSERT_EQ(seen.size(), 3u) << "the client read:\n" << all;
  // Name, then what else a client reads; the name is what the button
  // prints, whatever its peer's is.
  const auto name = [](const std::string& line) { return line.substr(0, line.find('\t')); };
  const auto rest = [](const std::string& line) { return line.substr(line.find('\t') + 1); };
  EXPECT_EQ(name(seen[0]), c.peerName);
  EXPECT_EQ(name(seen[1]), c.shown);
  EXPECT_EQ(rest(seen[1]), rest(seen[0])) << "VitrelGtkButton, then its peer";
  EXPECT_NE(seen[1].find("\"role\": \"" + std::string(c.role) + "\""), std::string::npos) << seen[1];
  EXPECT_EQ(seen[1].find("\"pressed\"") != std::string::npos, c.pressed) << seen[1];
  EXPECT_EQ(seen[2], "{\"pressed\": true}");
  // One click, and no second one after it.
  Turn([&] { return clicks > 0; }, 2000);
  Turn([] { return false; }, 200);
  EXPECT_EQ(clicks, 1);
  gtk_window_destroy(GTK_WINDOW(window));
  Turn([] { return false; }, 50);
}

GtkWidget* Vitrel(const char* label) { return vitrel_gtk_button_new_with_label(label); }

GtkWidget* VitrelToggle(const char* label, bool checked) {
  return GTK_WIDGET(g_object_new(VITREL_TYPE_GTK_BUTTON, "label", label, "checked", checked ? TRUE : FALSE, nullptr));
}

GtkWidget* Toggle(const char* label, bool active) {
  GtkWidget* toggle = gtk_toggle_button_new_with_mnemonic(label);
  gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(toggle), active ? TRUE : FALSE);
  return toggle;
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, AtSpiTest,
    ::testing::Values(
        AtSpiCase{"Mnemonic", "Save", "_Save Save", [] { return gtk_button_new_with_mnemonic("_Save"); }, [] { return Vitrel("_Save"); },
                  "push button", false},
        AtSpiCase{"CaptionSetLater", "Open", "Open", [] { return gtk_button_new_with_label("Open"); },
                  [] {
                    GtkWidget* button = Vitrel("_Save");
                    vitrel_gtk_button_set_caption(VITREL_GTK_BUTTON(button), "Open");
                    return button;
                  },
                  "push button", false},
        AtSpiCase{"CaptionWithUnderscore", "a_b", "a_b", [] { return gtk_button_new_with_label("a_b"); },
                  [] {
                    GtkWidget* button = Vitrel("");
                    vitrel_gtk_button_set_caption(VITREL_GTK_BUTTON(button), "a_b");
                    return button;
                  },
                  "push button", false},
        AtSpiCase{"ToggleChecked", "Bold", "_Bold Bold", [] { return Toggle("_Bold", true); },
                  [] { return VitrelToggle("_Bold", true); }, "push button", true},
        AtSpiCase{"ToggleUnchecked", "Bold", "_Bold Bold", [] { return Toggle("_Bold", false); },
                  [] { return VitrelToggle("_Bold", false); }, "push button", false},
        AtSpiCase{"ToggleCheckedLater", "Bold", "_Bold Bold", [] { return Toggle("_Bold", true); },
                  [] {
                    GtkWidget* button = VitrelToggle("_Bold", false);
                    vitrel_gtk_button_set_checked(VITREL_GTK_BUTTON(button), TRUE);
                    return button;
                  },
                  "push button", true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vitrel::test

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (std::system("command -v Xvfb >/dev/null 2>&1") != 0 || std::getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr) {
    std::fprintf(stderr, "no Xvfb, or no session bus\n");
    return 77;
  }
  const vitrel::test::Xvfb server;
  if (server.Display().empty()) return 1;
  setenv("DISPLAY", server.Display().c_str(), 1);
  setenv("GDK_BACKEND", "x11", 1);
  unsetenv("WAYLAND_DISPLAY");
  unsetenv("GTK_A11Y");
  g_set_prgname(vitrel::test::kApplication);
  gtk_init();
  return RUN_ALL_TESTS();
}
