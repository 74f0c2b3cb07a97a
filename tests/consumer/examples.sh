#!/usr/bin/env bash
# Builds each CMake project under examples/ against a stripped, moved
# install of BUILD_DIR, as a user would, and runs it: the headless program
# prints its states and events and writes its picture; the Qt dialog, where
# the install has Vitrel::qt, clicks its own buttons offscreen.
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
echo "examples: ${ran[*]} build against the install and run"
