#!/usr/bin/env bash
# Configures and builds Vitrel in build/.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build >/dev/null
cmake --build build -j "$(nproc)"
