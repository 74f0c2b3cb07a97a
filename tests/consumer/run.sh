#!/usr/bin/env bash
# Installs the build in BUILD_DIR into a fresh prefix, builds the consumer
# project against it with find_package(Vitrel), and runs it.
#   tests/consumer/run.sh BUILD_DIR
set -euo pipefail
build="$1"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
for component in Libraries Tools; do
  cmake --install "$build" --prefix "$work/prefix" --component "$component" >/dev/null
done
cmake -S "$here" -B "$work/build" -DCMAKE_PREFIX_PATH="$work/prefix" >/dev/null
cmake --build "$work/build" -j "$(nproc)" >/dev/null
"$work/build/consumer"
if [ -x "$work/build/consumer_qt" ]; then QT_QPA_PLATFORM=offscreen "$work/build/consumer_qt"; fi
"$work/prefix/bin/vitrel" render --style iceblock -o "$work/installed.png"
echo "consumer: the installed tool works"
