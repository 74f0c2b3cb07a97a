#!/usr/bin/env bash
# Takes every C++ and C block out of README.md, builds each against the installed
# build (tests/consumer/readme/), and runs each whole program (a block with
# main): what it prints must be, line by line, what its "// prints: TEXT"
# comments say, in their order.
#   tests/consumer/readme.sh BUILD_DIR README
set -euo pipefail
build="$1"
readme="$2"
here="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=tests/consumer/install.sh
. "$here/install.sh"
mkdir -p "$work/blocks"

# Each block starts with a #line, so that a compiler's message names the
# README's own line.
awk -v dir="$work/blocks" -v readme="$readme" '
  /^```cpp[[:space:]]*$/ { n++; file = sprintf("%s/block-%d.cpp", dir, n); printf "#line %d \"%s\"\n", NR + 1, readme > file; next }
  /^```c[[:space:]]*$/ { n++; file = sprintf("%s/block-%d.c", dir, n); printf "#line %d \"%s\"\n", NR + 1, readme > file; next }
  /^```/ && file != "" { close(file); file = ""; next }
  file != "" { print > file }
' "$readme"
count=$(find "$work/blocks" \( -name 'block-*.cpp' -o -name 'block-*.c' \) | wc -l)
if [ "$count" -eq 0 ]; then
  echo "readme: no C++ blocks in $readme" >&2
  exit 1
fi

vitrel_install "$build" "$work/vitrel"
cmake -S "$here/readme" -B "$work/build" -DCMAKE_PREFIX_PATH="$work/vitrel" -DBLOCKS="$work/blocks" >"$work/configure.log" 2>&1 ||
  { cat "$work/configure.log"; exit 1; }
cmake --build "$work/build" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-4}" >"$work/build.log" 2>&1 || { cat "$work/build.log"; exit 1; }

programs=0
for block in "$work"/blocks/block-*.cpp; do
  name=$(basename "$block" .cpp)
  line=$(head -n 1 "$block" | cut -d' ' -f2)
  [ -x "$work/build/$name" ] || continue
  programs=$((programs + 1))
  sed -n 's|.*// prints: ||p' "$block" >"$work/$name.expected"
  if ! QT_QPA_PLATFORM=offscreen "$work/build/$name" >"$work/$name.out"; then
    echo "readme: the program at $(basename "$readme") line $line failed" >&2
    exit 1
  fi
  if ! diff -u "$work/$name.expected" "$work/$name.out" >&2; then
    echo "readme: the program at $(basename "$readme") line $line prints what its comments do not say (above: - said, + printed)" >&2
    exit 1
  fi
done
echo "readme: $count C++ and C blocks compile, and the $programs programs among them print what their comments say"
