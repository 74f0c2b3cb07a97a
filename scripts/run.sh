#!/usr/bin/env bash
# The main job: builds the tool and draws every style in every state to
# out/STYLE-STATE.png.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh >/dev/null
mkdir -p out
for style in xp toolbar crystal iceblock; do
  for state in normal pressed focus hover checked; do
    build/app/vitrel render --style "$style" --state "$state" --caption "Vitrel" -o "out/$style-$state.png"
  done
done
echo "wrote $(ls out/*.png | wc -l) images to out/"
