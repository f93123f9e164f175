#!/usr/bin/env bash
# Times the dialog's "Create!" (the real main dialog on Qt's offscreen
# platform) against brix-convert on the same scene of 10,000 one-triangle
# parts, and the dialog taking 16,000, 32,000 and 64,000 log lines, and
# prints a Markdown table of median wall times. Builds into
# build-bench-dialog/. Not part of test.sh.
#   BRIX_BENCH_RUNS   timed runs per command (default 5)
set -euo pipefail
cd "$(dirname "$0")/.."
top=$(pwd)

. tools/need-packages.sh
need_packages cmake g++ ninja-build libtinygltf-dev libtinyobjloader-dev libdraco-dev libmeshoptimizer-dev nlohmann-json3-dev libssl-dev libgtest-dev libgmock-dev libbenchmark-dev libcli11-dev \
              qt6-base-dev hyperfine

jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -gt 8 ] && jobs=8
build=$top/build-bench-dialog
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRIX_GUI=ON -DBRIX_TESTS=ON -DBRIX_BENCH=ON >/dev/null
cmake --build "$build" -j "$jobs" --target brix-convert make_bench_scenes dialog_run >/dev/null

runs=${BRIX_BENCH_RUNS:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bench/make_bench_scenes" "$work/scenes" >/dev/null
scene=$work/scenes/parts10000.3ds
out=$work/out
mkdir -p "$out" "$work/config"
# The dialog stores its settings: a directory of its own, not the user's.
export XDG_CONFIG_HOME=$work/config QT_QPA_PLATFORM=offscreen

# median COMMAND...: the median wall time in seconds over $runs runs, the
# output directory emptied before each.
median() {
  local csv
  csv=$(mktemp)
  hyperfine --style none --warmup 1 --runs "$runs" --prepare "rm -rf '$out' && mkdir '$out'" \
    --export-csv "$csv" -- "$*" >/dev/null 2>&1
  awk -F, 'NR == 2 { printf "%.3f", $4 }' "$csv"
  rm -f "$csv"
}

convert=$(median "$build/brix-convert --srf --uni -o $out/ $scene")
dialog=$(median "$build/bench/dialog_run $scene $out/")
echo "| what | wall (s) | ratio |"
echo "|---|---|---|"
echo "| brix-convert \`--srf --uni\`, 10,000 one-triangle parts | $convert | 1 |"
echo "| the dialog's \"Create!\" on the same scene (program start included) | $dialog |" \
  "$(awk -v a="$dialog" -v b="$convert" 'BEGIN { printf "%.2f", a / b }')x brix-convert |"
for n in 16000 32000 64000; do
  t=$(median "$build/bench/dialog_run --lines $n")
  echo "| the hidden dialog taking $n log lines (program start included) | $t | |"
done
