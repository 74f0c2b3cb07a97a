#!/usr/bin/env bash
# Runs a command on an X server of its own with Qt Quick's OpenGL renderer
# and threaded render loop (Mesa's software rasteriser, llvmpipe).
#   tests/quick/on_xvfb.sh COMMAND [ARGS...]
set -euo pipefail
fifo="$(mktemp -u)"
mkfifo "$fifo"
# Xvfb picks a free display and writes its number (-displayfd), so tests
# running side by side never share a server.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$fifo" 2>/dev/null &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -f "$fifo"' EXIT
read -r display <"$fifo"
export DISPLAY=":$display" QT_QPA_PLATFORM=xcb QSG_RHI_BACKEND=opengl QSG_RENDER_LOOP=threaded
export LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe
unset QT_QUICK_BACKEND
# Under the sanitizers: Mesa's driver is unloaded before the leak check
# runs at exit, and what it keeps for the process's life then shows as
# leaks of an unknown module, which no suppression can name. Every other
# check stays on; the offscreen runs check the item's own leaks.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
"$@"
