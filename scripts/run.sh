#!/usr/bin/env bash
# The main job: builds the tool and draws the gallery, every style in every
# state with and without a picture, to out/gallery.png.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh >/dev/null
mkdir -p out
build/app/vitrel gallery -o out/gallery.png
echo "wrote out/gallery.png"
