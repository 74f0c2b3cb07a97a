#!/usr/bin/env bash
# The ABI of the shared core, libvitrel.so.MAJOR, against the baseline kept
# in abi/<soname>.abi. Configures and builds BUILD_DIR (default build-abi/)
# with VITREL_SHARED=ON and debugging information, describes the library's
# public API with abidw (the types of the installed headers only) and
# compares it with abidiff:
#   scripts/abi.sh [-j N] [BUILD_DIR]             check: fails on an
#       incompatible change (a removed or changed function, a changed type);
#       a compatible one (an addition) passes, saying so
#   scripts/abi.sh --update [-j N] [BUILD_DIR]    writes the baseline anew,
#       after a change to the public API that is meant (and, for an
#       incompatible one, a new PROJECT_VERSION major and so soname)
#   scripts/abi.sh --build-only [-j N] [BUILD_DIR]
# A new soname has no baseline until --update writes it.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/jobs.sh "$@"
set -- "${args[@]}"
mode=check
case "${1:-}" in
  --update) mode=update; shift ;;
  --build-only) mode=build; shift ;;
esac
build="${1:-build-abi}"

cmake -S . -B "$build" -DVITREL_SHARED=ON -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS=-g \
  -DVITREL_BUILD_TESTS=OFF -DVITREL_BUILD_BENCHMARKS=OFF -DVITREL_BUILD_DEMO=OFF >/dev/null
cmake --build "$build" -j "$jobs" >/dev/null
[ "$mode" = build ] && exit 0

library="$(find "$build" -maxdepth 1 -name 'libvitrel.so.*.*' -type f | head -n 1)"
[ -n "$library" ] || { echo "abi: no libvitrel.so in $build" >&2; exit 1; }
soname="$(readelf -d "$library" | sed -n 's/.*Library soname: \[\(.*\)\]/\1/p')"
baseline="abi/$soname.abi"

# The public headers as installed: what abidw takes for the API.
headers="$(mktemp -d)"
trap 'rm -rf "$headers"' EXIT
DESTDIR="$headers" cmake --install "$build" --prefix /p --component Development >/dev/null
current="$headers/current.abi"
# The standard library's types are left out (abi/suppressions.ini), and
# so are the source locations, so that the file changes only with the API.
abidw --suppressions abi/suppressions.ini --headers-dir "$headers/p/include" --drop-private-types \
  --no-corpus-path --no-comp-dir-path --no-show-locs --drop-undefined-syms "$library" --out-file "$current"

if [ "$mode" = update ]; then
  mkdir -p abi
  cp "$current" "$baseline"
  echo "abi: wrote $baseline"
  exit 0
fi
if [ ! -f "$baseline" ]; then
  echo "abi: no baseline for $soname: write it with scripts/abi.sh --update and commit $baseline" >&2
  exit 1
fi
status=0
abidiff --suppressions abi/suppressions.ini --no-added-syms "$baseline" "$current" >"$headers/report" || status=$?
# abidiff's status is bits: 1 error, 2 usage, 4 a change, 8 an incompatible one.
if (( status & 3 )); then
  cat "$headers/report" >&2
  echo "abi: abidiff failed (status $status)" >&2
  exit 1
fi
if (( status & 8 )); then
  cat "$headers/report" >&2
  echo "abi: $soname changed incompatibly against $baseline. If that is meant, raise the major version" >&2
  echo "abi: (a new soname) and write its baseline with scripts/abi.sh --update; otherwise restore the API." >&2
  exit 1
fi
if (( status & 4 )); then
  cat "$headers/report"
fi
# Additions pass; the full comparison shows them.
if ! abidiff --suppressions abi/suppressions.ini "$baseline" "$current" >/dev/null; then
  echo "abi: $soname grew compatibly; scripts/abi.sh --update records the additions in $baseline"
fi
echo "abi: $soname keeps the ABI of $baseline"
