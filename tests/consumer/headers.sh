#!/usr/bin/env bash
# Installs the build in BUILD_DIR and compiles each installed header alone
# as C++17 (tests/consumer/headers/).
#   tests/consumer/headers.sh BUILD_DIR
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=tests/consumer/install.sh
. "$here/install.sh"
vitrel_install "$1" "$work/vitrel"
cmake -S "$here/headers" -B "$work/build" -DCMAKE_PREFIX_PATH="$work/vitrel" | grep 'checking'
cmake --build "$work/build" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-4}" >"$work/build.log" 2>&1 || { cat "$work/build.log"; exit 1; }
echo "headers: each compiles alone as C++17"
