#!/usr/bin/env bash
# Builds and runs the benchmarks, printing a table. Other arguments go to
# Google Benchmark, e.g. --benchmark_filter=Redraw/Crystal.
#   scripts/bench.sh [-j N] [BENCHMARK OPTION...]
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/jobs.sh "$@"
set -- "${args[@]}"
scripts/build.sh -j "$jobs" vitrel_bench >/dev/null
build/bench/vitrel_bench "$@"
