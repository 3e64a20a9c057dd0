#!/usr/bin/env bash
# Makes the pictures of this folder from merge.txt with the headless driver:
#   docs/effects/make.sh [BUILD_BIN_DIR]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
bin="${1:-$here/../../build/test/bin}"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
sed "s|OUT/|$out/|g" "$here/merge.txt" | SDL_VIDEODRIVER=dummy "$bin/drillstone" --headless --data-dir "$out/data" --quiet --seed 1
cp "$out/merge-11.png" "$here/merge-mid-burst.png"
cp "$out/coins.png" "$here/coins-in-flight.png"
# The board's first row, 20 frames a second.
python3 "$here/../../scripts/png-strip.py" "$here/merge.png" 20 670 560 170 50 "$out"/merge-*.png
