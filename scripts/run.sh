#!/usr/bin/env bash
# The main job: builds the tool alone (no tests, benchmarks or Qt), showing
# the build's progress, and draws the gallery, every style in every state
# with and without a picture, to out/gallery.png.
#   scripts/run.sh [-j N]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh "$@" vitrel
mkdir -p out
build/app/vitrel gallery -o out/gallery.png
echo "wrote out/gallery.png"
