#!/usr/bin/env bash
# Builds Vitrel and runs every test. With --sanitize, builds a separate tree
# with AddressSanitizer and UndefinedBehaviorSanitizer and runs the suite
# there, stopping at the first report.
#   scripts/test.sh [--sanitize] [-j N]
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/jobs.sh "$@"
set -- "${args[@]}"

build=build
flags=()
if [ "${1:-}" = "--sanitize" ]; then
  build=build-sanitize
  flags=(-DVITREL_SANITIZE=ON -DVITREL_BUILD_BENCHMARKS=OFF)
  export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1
  export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
  export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
fi

cmake -S . -B "$build" "${flags[@]}" >/dev/null
cmake --build "$build" -j "$jobs"
# A tree configured without GoogleTest has no tests: that fails here.
ctest --test-dir "$build" --output-on-failure --no-tests=error -j "$jobs"
