#!/usr/bin/env bash
# Builds a project of a user's own that takes Vitrel's sources as a
# subproject, once with add_subdirectory and once with FetchContent (its
# SOURCE_DIR the tree, nothing downloaded), and runs its programs.
#   tests/consumer/subproject.sh SOURCE_DIR
set -euo pipefail
source_dir="$1"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-4}"

for how in add_subdirectory FetchContent; do
  build="$work/$how"
  if ! cmake -S "$here/subproject" -B "$build" -DVITREL_SOURCE="$source_dir" -DHOW="$how" \
      -DFETCHCONTENT_FULLY_DISCONNECTED=ON >"$build.log" 2>&1; then
    cat "$build.log" >&2
    echo "subproject: configuring with $how failed" >&2
    exit 1
  fi
  mapfile -t programs <"$build/programs.txt"
  targets=()
  for program in "${programs[@]}"; do targets+=(--target "$program"); done
  if ! cmake --build "$build" -j "$jobs" "${targets[@]}" >"$build.build.log" 2>&1; then
    tail -n 40 "$build.build.log" >&2
    echo "subproject: building with $how failed" >&2
    exit 1
  fi
  for program in "${programs[@]}"; do QT_QPA_PLATFORM=offscreen "$build/$program" >/dev/null; done
  echo "subproject: with $how, ${#programs[@]} programs build and run"
done
