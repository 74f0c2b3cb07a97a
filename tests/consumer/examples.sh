#!/usr/bin/env bash
# Builds each CMake project under examples/ against a stripped, moved
# install of BUILD_DIR, as a user would, and runs it: the headless program
# prints its states and events and writes its picture; the Qt dialog and the
# QML application, where the install has Vitrel::qt and Vitrel::quick, click
# their own buttons offscreen; the GTK program, where it has Vitrel::gtk,
# clicks its own on an X server of its own.
#   tests/consumer/examples.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build="$1"
examples="$2/examples"
here="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=tests/consumer/install.sh
. "$here/install.sh"
prefix="$work/moved/vitrel"
vitrel_install "$build" "$prefix"

build_example() {  # build_example NAME: examples/NAME in $work/NAME
  local name=$1
  if ! cmake -S "$examples/$name" -B "$work/$name" -DCMAKE_PREFIX_PATH="$prefix" >"$work/$name.log" 2>&1 ||
      ! cmake --build "$work/$name" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-4}" >>"$work/$name.log" 2>&1; then
    cat "$work/$name.log" >&2
    fail "examples/$name does not build"
  fi
}

build_example headless
"$work/headless/headless_button" "$work/button.ppm" >"$work/headless.out" || fail "headless_button failed"
cat >"$work/headless.expected" <<'OUT'
opened: eNormal MouseLeave
pointer over it: eHover MouseEnter
pressed: ePressed
released: eHover Click
shows 195x119
OUT
diff -u "$work/headless.expected" "$work/headless.out" >&2 || fail "headless_button printed what it should not (above)"
[ "$(head -c 15 "$work/button.ppm")" = "$(printf 'P6\n195 119\n255\n')" ] || fail "headless_button wrote no 195x119 PPM"
[ "$(stat -c %s "$work/button.ppm")" -eq $((15 + 195 * 119 * 3)) ] || fail "the PPM is not whole"
ran=(headless)

if [ -n "$(find "$prefix" -name VitrelQtTargets.cmake)" ]; then
  build_example qt-dialog
  out=$(QT_QPA_PLATFORM=offscreen "$work/qt-dialog/vitrel_dialog" --click-save 2>/dev/null) || fail "vitrel_dialog failed"
  [ "$out" = "saved, sync on" ] || fail "vitrel_dialog printed '$out', not 'saved, sync on'"
  ran+=(qt-dialog)
fi
if [ -n "$(find "$prefix" -name VitrelQuickTargets.cmake)" ]; then
  build_example qml-app
  out=$(QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software "$work/qml-app/vitrel_qml_app" --click-save 2>/dev/null) ||
    fail "vitrel_qml_app failed"
  [ "$out" = "saved, sync on" ] || fail "vitrel_qml_app printed '$out', not 'saved, sync on'"
  ran+=(qml-app)
fi
if [ -n "$(find "$prefix" -name VitrelGtkTargets.cmake)" ]; then
  build_example gtk-window
  # An X server of the example's own; it writes its display's number once
  # ready.
  exec 3< <(Xvfb -displayfd 1 -screen 0 800x600x24 -nolisten tcp 2>/dev/null & echo "pid $!")
  read -r _ xvfb <&3
  read -r display <&3
  out=$(DISPLAY=":$display" GDK_BACKEND=x11 GTK_A11Y=none GSK_RENDERER=cairo \
        "$work/gtk-window/vitrel_gtk_window" --click-save 2>/dev/null) || { kill "$xvfb"; fail "vitrel_gtk_window failed"; }
  kill "$xvfb"
  [ "$out" = "saved, sync on" ] || fail "vitrel_gtk_window printed '$out', not 'saved, sync on'"
  ran+=(gtk-window)
fi
echo "examples: ${ran[*]} build against the install and run"
