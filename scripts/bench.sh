#!/usr/bin/env bash
# Builds and runs the benchmarks, printing a table. Extra arguments go to
# Google Benchmark, e.g. --benchmark_filter=Redraw/Crystal.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh >/dev/null
build/bench/vitrel_bench "$@"
