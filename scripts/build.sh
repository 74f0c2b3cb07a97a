#!/usr/bin/env bash
# Configures Vitrel in build/ and builds it, or only the targets named.
#   scripts/build.sh [-j N] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/jobs.sh "$@"
set -- "${args[@]}"
cmake -S . -B build >/dev/null
targets=()
for target in "$@"; do targets+=(--target "$target"); done
cmake --build build -j "$jobs" "${targets[@]}"
