#!/usr/bin/env bash
# Builds Vitrel and runs every test. With --sanitize, builds a separate tree
# with AddressSanitizer and UndefinedBehaviorSanitizer and runs the suite
# there, stopping at the first report. With --thread, builds only the tests
# that use fonts and captions from several threads, with clang (whose
# thread-safety analysis must then find nothing) and ThreadSanitizer, in
# build-tsan/, and runs them, stopping at the first report.
#   scripts/test.sh [--sanitize | --thread] [-j N]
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

if [ "${1:-}" = "--thread" ]; then
  export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
  cmake -S . -B build-tsan -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_CXX_FLAGS=-Werror=thread-safety \
    -DVITREL_SANITIZE_THREAD=ON -DVITREL_BUILD_BENCHMARKS=OFF -DCMAKE_DISABLE_FIND_PACKAGE_Qt6=ON >/dev/null
  cmake --build build-tsan -j "$jobs" --target thread_tests
  build-tsan/tests/font_thread_test
  build-tsan/tests/font_library_test
  exit 0
fi

cmake -S . -B "$build" "${flags[@]}" >/dev/null
cmake --build "$build" -j "$jobs"
# A tree configured without GoogleTest has no tests: that fails here.
ctest --test-dir "$build" --output-on-failure --no-tests=error -j "$jobs"
