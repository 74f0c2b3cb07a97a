#!/usr/bin/env bash
# Installs the build in BUILD_DIR, checks that the install wrote nothing
# outside its prefix, builds the consumer project against it with
# find_package(Vitrel), and runs it.
#   tests/consumer/run.sh BUILD_DIR
set -euo pipefail
build="$1"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Staged under DESTDIR, where a file meant for anywhere but the prefix
# shows up beside it; then used from the stage, which also shows that the
# installed tree works wherever it is moved.
stage="$work/stage"
target="/opt/vitrel-consumer"
DESTDIR="$stage" cmake --install "$build" --prefix "$target" >/dev/null
outside="$(cd "$stage" && find . -mindepth 1 \( -type f -o -type l \) ! -path ".$target/*")"
if [ -n "$outside" ]; then
  echo "consumer: the install wrote outside its prefix:" >&2
  echo "$outside" >&2
  exit 1
fi
prefix="$stage$target"

cmake -S "$here" -B "$work/build" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$work/build" -j "$(nproc)" >/dev/null
"$work/build/consumer"
if [ -x "$work/build/consumer_qt" ]; then QT_QPA_PLATFORM=offscreen "$work/build/consumer_qt"; fi
if [ -x "$work/build/consumer_designer" ]; then
  libdir="$(cd "$prefix" && dirname "$(find . -name 'libvitrel-qt.so' | head -n 1)")"
  QT_QPA_PLATFORM=offscreen QT_PLUGIN_PATH="$prefix/$libdir/qt6/plugins" "$work/build/consumer_designer" "$prefix"
fi
"$prefix/bin/vitrel" render --style iceblock -o "$work/installed.png"
echo "consumer: the installed tool works"
