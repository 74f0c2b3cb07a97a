#!/usr/bin/env bash
# The GTK button as a C program and a Python program use it: against a
# stripped install moved away from its prefix, a C program built with
# find_package(Vitrel COMPONENTS Gtk) and another with vitrel-gtk.pc, each
# run on an X server of the test's own, and Python through the installed
# typelib; each shows a button of every style and clicks each once.
#   tests/consumer/gtk.sh BUILD_DIR
set -euo pipefail
build="$1"
here="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=tests/consumer/install.sh
. "$here/install.sh"
vitrel_install "$build" "$work/vitrel"
libdir=$(dirname "$(find "$work/vitrel" -name 'libvitrel-gtk.so' | head -n 1)")
[ -n "$libdir" ] || fail "libvitrel-gtk.so is not installed"

cmake -S "$here/gtk" -B "$work/cmake" -DCMAKE_PREFIX_PATH="$work/vitrel" >"$work/configure.log" 2>&1 ||
  { cat "$work/configure.log"; fail "find_package(Vitrel COMPONENTS Gtk) failed"; }
cmake --build "$work/cmake" >"$work/build.log" 2>&1 || { cat "$work/build.log"; fail "the CMake consumer did not build"; }
PKG_CONFIG_PATH="$libdir/pkgconfig" cc -Wall -Wextra -Werror -o "$work/pc_consumer" "$here/gtk/main.c" \
  $(PKG_CONFIG_PATH="$libdir/pkgconfig" pkg-config --cflags --libs vitrel-gtk) || fail "the pkg-config consumer did not build"

# An X server of the test's own; it writes its display's number once ready.
exec 3< <(Xvfb -displayfd 1 -screen 0 800x600x24 -nolisten tcp 2>/dev/null & echo "pid $!")
read -r _ xvfb <&3
read -r number <&3
trap 'kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
export DISPLAY=":$number" GDK_BACKEND=x11 GTK_A11Y=none GSK_RENDERER=cairo
export LD_LIBRARY_PATH="$libdir"
for program in "$work/cmake/gtk_consumer" "$work/pc_consumer"; do
  out=$("$program") || fail "$(basename "$program") failed: $out"
  [ "$out" = "4 drawn, 4 clicks, caption Save, style 3" ] || fail "$(basename "$program") printed: $out"
done
out=$(GI_TYPELIB_PATH="$libdir/girepository-1.0" /usr/bin/python3 - <<'PYTHON'
import time
import gi
gi.require_version("Gtk", "4.0"); gi.require_version("Vitrel", "1.0")
from gi.repository import GLib, Gtk, Vitrel
# A button of every style, shown, then clicked once each through GTK.
box = Gtk.Box(spacing=4)
clicks = {}
for style in (Vitrel.Style.XP_BUTTON, Vitrel.Style.XP_TOOLBAR_BUTTON, Vitrel.Style.CRYSTAL, Vitrel.Style.ICE_BLOCK):
    button = Vitrel.GtkButton(label="_Save", button_style=style)
    button.set_size_request(80, 30)
    button.connect("clicked", lambda b: clicks.__setitem__(b.props.button_style.value_nick,
                                                            clicks.get(b.props.button_style.value_nick, 0) + 1))
    box.append(button)
window = Gtk.Window(child=box)
window.present()
buttons = list(box)
end = time.monotonic() + 10
while not all(b.get_mapped() and b.get_width() == 80 for b in buttons) and time.monotonic() < end:
    GLib.MainContext.default().iteration(False)
for button in buttons:
    button.activate()
while GLib.MainContext.default().pending():
    GLib.MainContext.default().iteration(False)
shown = sum(1 for b in buttons if b.get_mapped() and b.get_width() == 80)
print(shown, "shown", " ".join(f"{nick}:{count}" for nick, count in clicks.items()), buttons[-1].props.caption)
PYTHON
) || fail "the Python program failed: $out"
[ "$out" = "4 shown xp-button:1 xp-toolbar-button:1 crystal:1 ice-block:1 Save" ] || fail "the Python program printed: $out"
echo "gtk: a C program (CMake and pkg-config) and a Python program use the moved, stripped install"
