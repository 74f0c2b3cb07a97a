#!/usr/bin/env bash
# Takes every C++ and C block out of README.md and the guides beside it
# (docs/*.md), builds each against the installed build
# (tests/consumer/readme/), and runs each whole program (a block with main):
# what it prints must be, line by line, what its "// prints: TEXT" comments
# say, in their order. Each QML block runs as an application importing the
# installed module, every VitrelButton in it clicked once; what its handlers
# log is held to its comments the same way.
#   tests/consumer/readme.sh BUILD_DIR PAGE.md...
set -euo pipefail
build="$1"
shift
here="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=tests/consumer/install.sh
. "$here/install.sh"
mkdir -p "$work/blocks"

# Each block starts with a #line (a comment in QML), so that a compiler's
# message, and this script's, names the page and its own line.
awk -v dir="$work/blocks" '
  /^```cpp[[:space:]]*$/ { n++; file = sprintf("%s/block-%d.cpp", dir, n); printf "#line %d \"%s\"\n", FNR + 1, FILENAME > file; next }
  /^```qml[[:space:]]*$/ { n++; file = sprintf("%s/block-%d.qml", dir, n); printf "// line %d \"%s\"\n", FNR + 1, FILENAME > file; next }
  /^```c[[:space:]]*$/ { n++; file = sprintf("%s/block-%d.c", dir, n); printf "#line %d \"%s\"\n", FNR + 1, FILENAME > file; next }
  /^```/ && file != "" { close(file); file = ""; next }
  file != "" { print > file }
' "$@"
count=$(find "$work/blocks" \( -name 'block-*.cpp' -o -name 'block-*.c' \) | wc -l)
if [ "$count" -eq 0 ]; then
  echo "readme: no C++ blocks in $*" >&2
  exit 1
fi
# Where a block came from, as "PAGE line N" (PAGE from the first page's
# folder), from its first line.
root=$(dirname "$1")
origin() {
  local first
  first=$(head -n 1 "$1")
  first=${first#// }
  local line=${first#* }
  line=${line%% *}
  local page=${first#*\"}
  page=${page%\"}
  echo "${page#"$root"/} line $line"
}

vitrel_install "$build" "$work/vitrel"
# A build without Qt Quick has no module for the QML blocks to import.
if [ -z "$(find "$work/vitrel" -name 'libvitrel-quick.so.*')" ]; then
  rm -f "$work"/blocks/block-*.qml
  echo "readme: this build has no Qt Quick item; its QML blocks are left out"
fi
cmake -S "$here/readme" -B "$work/build" -DCMAKE_PREFIX_PATH="$work/vitrel" -DBLOCKS="$work/blocks" >"$work/configure.log" 2>&1 ||
  { cat "$work/configure.log"; exit 1; }
cmake --build "$work/build" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-4}" >"$work/build.log" 2>&1 || { cat "$work/build.log"; exit 1; }

programs=0
for block in "$work"/blocks/block-*.cpp; do
  name=$(basename "$block" .cpp)
  [ -x "$work/build/$name" ] || continue
  programs=$((programs + 1))
  sed -n 's|.*// prints: ||p' "$block" >"$work/$name.expected"
  if ! QT_QPA_PLATFORM=offscreen "$work/build/$name" >"$work/$name.out"; then
    echo "readme: the program at $(origin "$block") failed" >&2
    exit 1
  fi
  if ! diff -u "$work/$name.expected" "$work/$name.out" >&2; then
    echo "readme: the program at $(origin "$block") prints what its comments do not say (above: - said, + printed)" >&2
    exit 1
  fi
done
qml=0
for block in "$work"/blocks/block-*.qml; do
  [ -f "$block" ] || continue
  qml=$((qml + 1))
  name=$(basename "$block" .qml)
  sed -n 's|.*// prints: ||p' "$block" >"$work/$name.expected"
  libdir=$(cd "$work/vitrel" && dirname "$(find . -name 'libvitrel-quick.so.*' | head -1)")
  if ! QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software QML_IMPORT_PATH="$work/vitrel/$libdir/qt6/qml" \
      "$work/build/qml_runner" "$block" >"$work/$name.out"; then
    echo "readme: the QML at $(origin "$block") failed" >&2
    exit 1
  fi
  if ! diff -u "$work/$name.expected" "$work/$name.out" >&2; then
    echo "readme: the QML at $(origin "$block") logs what its comments do not say (above: - said, + logged)" >&2
    exit 1
  fi
done
echo "readme: $qml QML blocks run as their comments say"
echo "readme: $count C++ and C blocks compile, and the $programs programs among them print what their comments say"
