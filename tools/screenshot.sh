#!/usr/bin/env bash
# Pictures of Brix's three dialogs: the main dialog, the About box and the
# Joint Info Editor, as PNG files in the folder given (default: docs/).
# Draws them on a virtual X server (xvfb-run) when there is one, else on
# Qt's offscreen platform. Builds what it needs into build/ (or the folder
# that BRIX_BUILD_DIR names).
set -euo pipefail
cd "$(dirname "$0")/.."

out="${1:-docs}"
build="${BRIX_BUILD_DIR:-build}"
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B "$build" -DBRIX_TESTS=ON >/dev/null
cmake --build "$build" -j "$jobs" --target brix_screenshots
mkdir -p "$out"

if command -v xvfb-run >/dev/null 2>&1; then
  QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" "$build"/tests/gui/brix_screenshots "$out"
else
  QT_QPA_PLATFORM=offscreen "$build"/tests/gui/brix_screenshots "$out"
fi
