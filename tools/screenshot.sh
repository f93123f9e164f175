#!/usr/bin/env bash
# Pictures for the documentation, as PNG files in the folder given (default:
# docs/): Brix's dialogs (the main dialog, the About box, the Joint Info
# Editor and the preview window with the figure example's parts), and the
# brix-inspect --png sheets of what the chair and house examples give.
# Draws the dialogs on a virtual X server (xvfb-run) when there is one, else
# on Qt's offscreen platform. Builds what it needs into build/ (or the folder
# that BRIX_BUILD_DIR names).
set -euo pipefail
cd "$(dirname "$0")/.."

out="${1:-docs}"
build="${BRIX_BUILD_DIR:-build}"
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B "$build" -DBRIX_TESTS=ON >/dev/null
cmake --build "$build" -j "$jobs" --target brix_screenshots brix-convert brix-inspect
mkdir -p "$out"

if command -v xvfb-run >/dev/null 2>&1; then
  QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" "$build"/tests/gui/brix_screenshots "$out"
else
  QT_QPA_PLATFORM=offscreen "$build"/tests/gui/brix_screenshots "$out"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/chair" "$work/house"
"$build"/brix-convert --furn -o "$work/chair" examples/chair/chair.3ds >/dev/null
"$build"/brix-convert --bldg -o "$work/house" examples/house/house.3ds >/dev/null
"$build"/brix-inspect --png "$out/brix-inspect-chair.png" "$work/chair/2back.SRF"
"$build"/brix-inspect --png "$out/brix-inspect-house.png" "$work/house/house.Bldg"
echo "wrote $out/brix-inspect-chair.png"
echo "wrote $out/brix-inspect-house.png"
