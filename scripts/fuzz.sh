#!/usr/bin/env bash
# Builds the fuzzers with clang, AddressSanitizer and UndefinedBehaviorSanitizer
# in build-fuzz/, and runs each for SECONDS (default 60) from the seed corpus
# in fuzz/corpus/: form documents (inputs up to 256 KiB, enough for the
# deepest nesting that ever crashed the reader), pictures, play scripts and
# captions (64 KiB, enough for a caption whose layout cost once grew with
# the square of its marks). The fuzzers run side by side, so the whole run
# takes SECONDS and a little more. New inputs go to build-fuzz/corpus/; a
# crash is written as build-fuzz/crash-* and fails the run. The first run
# fetches the Debian sources of libpng and libjpeg-turbo
# (scripts/fetch-fuzz-sources.sh), so that their decoders are instrumented
# too; without them it fuzzes with the installed libraries.
#   scripts/fuzz.sh [-j N] [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/jobs.sh "$@"
set -- "${args[@]}"
seconds="${1:-60}"
scripts/fetch-fuzz-sources.sh || echo "fuzz: no decoder sources; fuzzing with the installed libraries"
cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++-14 -DVITREL_FUZZ=ON \
  -DVITREL_BUILD_TESTS=OFF -DVITREL_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build build-fuzz -j "$jobs" --target caption_fuzzer form_fuzzer picture_fuzzer play_fuzzer
# Large decodes come and go: the allocator hands memory back to the system
# often and keeps a smaller quarantine, so that the process stays within
# the memory limit however long it runs.
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:allocator_release_to_os_interval_ms=500:quarantine_size_mb=64
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
targets=(caption form picture play)
pids=()
for target in "${targets[@]}"; do
  max_len=65536
  [ "$target" = form ] && max_len=262144
  mkdir -p "build-fuzz/corpus/$target"
  echo "fuzz: $target for ${seconds}s"
  "build-fuzz/fuzz/${target}_fuzzer" -max_total_time="$seconds" -max_len="$max_len" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="build-fuzz/$target-" "build-fuzz/corpus/$target" "fuzz/corpus/$target" \
    >"build-fuzz/$target.log" 2>&1 &
  pids+=($!)
done
status=0
for k in "${!targets[@]}"; do
  target="${targets[$k]}"
  log="build-fuzz/$target.log"
  if wait "${pids[$k]}"; then
    echo "fuzz: $target: $(grep -E "^#[0-9]+ +DONE" "$log" || tail -n 1 "$log")"
  else
    tail -n 40 "$log"
    echo "fuzz: $target failed; the input is in build-fuzz/$target-*"
    status=1
  fi
done
[ "$status" -eq 0 ] && echo "fuzz: no failures"
exit "$status"
