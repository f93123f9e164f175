#!/usr/bin/env bash
# Times brix-convert for every run kind at two sizes on generated scenes, with
# the machine's I/O floor for the same bytes, lib3ds's own loader and assimp's
# raw import of the figure beside it, and prints a Markdown table of median
# wall times, peak memory and the ratios between them. Installs the Debian
# packages it needs when run as root (as test.sh does) and builds into
# build-bench/. Not part of test.sh.
#   BRIX_BENCH_RUNS   timed runs per command (default 5)
#   BRIX_BENCH_DIR    where the scenes and outputs go (default: a new
#                     temporary directory, removed at the end)
#   BRIX_BENCH_CONVERT  another brix-convert to time (an earlier build)
set -euo pipefail
cd "$(dirname "$0")/.."
top=$(pwd)

. tools/need-packages.sh
need_packages cmake g++ make lib3ds-dev libtinygltf-dev libtinyobjloader-dev libdraco-dev libmeshoptimizer-dev nlohmann-json3-dev libssl-dev libgtest-dev libgmock-dev libbenchmark-dev libcli11-dev \
              hyperfine assimp-utils eatmydata time util-linux

jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DBRIX_GUI=OFF -DBRIX_TESTS=ON -DBRIX_BENCH=ON >/dev/null
cmake --build build-bench -j "$jobs" --target brix-convert make_bench_scenes lib3ds_load >/dev/null

runs=${BRIX_BENCH_RUNS:-5}
if [ -n "${BRIX_BENCH_DIR:-}" ]; then
  work=$BRIX_BENCH_DIR
  mkdir -p "$work"
else
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
fi
brix=${BRIX_BENCH_CONVERT:-$top/build-bench/brix-convert}
scenes=$work/scenes
out=$work/out
rm -rf "$scenes" "$out"
"$top/build-bench/bench/make_bench_scenes" "$scenes"
mkdir -p "$out"
cd "$work"

declare -A wall rss

# time_it KEY COMMAND...: the median wall time of the command over $runs runs
# (the output directory emptied before each) and its peak resident memory.
time_it() {
  local key=$1
  shift
  local csv
  csv=$(mktemp)
  hyperfine --style none --warmup 1 --runs "$runs" --prepare "rm -rf '$out' && mkdir '$out'" \
    --export-csv "$csv" -- "$*" >/dev/null
  wall[$key]=$(awk -F, 'NR == 2 { printf "%.3f", $4 }' "$csv")
  rm -f "$csv"
  rm -rf "$out" && mkdir "$out"
  local kb
  kb=$( { /usr/bin/time -f '%M' bash -c "$* >/dev/null 2>&1" ; } 2>&1 | tail -n 1)
  rss[$key]=$(awk -v kb="$kb" 'BEGIN { printf "%.0f", kb / 1024 }')
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

row() {  # row TEXT KEY RATIO-TEXT
  printf '| %s | %s | %s | %s |\n' "$1" "${wall[$2]}" "${rss[$2]}" "$3"
}

# The general import of the figure, and the I/O floor for the same bytes:
# read the scene, write as many bytes as its SRF files hold.
time_it figure "$brix --srf --uni -o $out/ scenes/figure.3ds"
srf_bytes=$(cat "$out"/*.SRF | wc -c)
time_it figure_eat "eatmydata $brix --srf --uni -o $out/ scenes/figure.3ds"
time_it figure_half "$brix --srf --uni -o $out/ scenes/figure_half.3ds"
time_it figure_uni "$brix --uni -o $out/ scenes/figure.3ds"
time_it figure_srf "$brix --srf -o $out/ scenes/figure.3ds"
time_it figure_one "taskset -c 0 $brix --srf --uni -o $out/ scenes/figure.3ds"
time_it floor "cat scenes/figure.3ds >/dev/null && head -c $srf_bytes /dev/zero >$out/floor.bin"
time_it floor_sync "cat scenes/figure.3ds >/dev/null && head -c $srf_bytes /dev/zero >$out/floor.bin && sync -f $out/floor.bin"
time_it lib3ds "$top/build-bench/bench/lib3ds_load scenes/figure.3ds"
time_it assimp "assimp info scenes/figure.3ds -r"

time_it parts5000 "$brix --srf --uni -o $out/ scenes/parts5000.3ds"
time_it parts5000_eat "eatmydata $brix --srf --uni -o $out/ scenes/parts5000.3ds"
time_it parts10000 "$brix --srf --uni -o $out/ scenes/parts10000.3ds"
time_it chair "$brix --furn -o $out/ scenes/chair.3ds"
time_it chair_double "$brix --furn -o $out/ scenes/chair_double.3ds"
time_it building "$brix --bldg -o $out/ scenes/building.3ds"
time_it building_double "$brix --bldg -o $out/ scenes/building_double.3ds"
time_it muscle64 "$brix --muscle -o $out/ scenes/muscle64/face.3ds"
time_it muscle128 "$brix --muscle -o $out/ scenes/muscle128/face.3ds"
time_it muscle128_one "taskset -c 0 $brix --muscle -o $out/ scenes/muscle128/face.3ds"

# --jobs N over N inputs against --jobs 1 over the same N inputs, and one
# core per job: N inputs on N cores against one input on one core.
inputs() { local i; for i in $(seq 1 "$1"); do printf ' scenes/jobs/scene%d.3ds' "$i"; done; }
# The same without the disk waits (eatmydata), where only the processors count.
time_it jobs_core1 "taskset -c 0 $brix --srf --uni -j 1 -o $out/$(inputs 1)"
time_it jobs_eat_core1 "eatmydata taskset -c 0 $brix --srf --uni -j 1 -o $out/$(inputs 1)"
for n in 2 4 8; do
  time_it "jobs1_$n" "$brix --srf --uni -j 1 -o $out/$(inputs "$n")"
  time_it "jobs_$n" "$brix --srf --uni -j $n -o $out/$(inputs "$n")"
  time_it "jobs_core$n" "taskset -c 0-$((n - 1)) $brix --srf --uni -j $n -o $out/$(inputs "$n")"
  time_it "jobs_eat_core$n" "eatmydata taskset -c 0-$((n - 1)) $brix --srf --uni -j $n -o $out/$(inputs "$n")"
done

echo "| what | wall (s) | peak RSS (MiB) | ratio |"
echo "|---|---|---|---|"
row "figure \`--srf --uni\` (100 meshes, 71 MB in, $((srf_bytes / 1000000)) MB of SRF out)" figure "1"
row "the same under eatmydata (no disk waits)" figure_eat "$(ratio "${wall[figure_eat]}" "${wall[figure]}")x the synced run"
row "I/O floor: cat the scene, head -c the SRF bytes from /dev/zero" floor "Brix is $(ratio "${wall[figure]}" "${wall[floor]}")x the floor"
row "the same floor with the bytes synced to the disk (\`sync -f\`)" floor_sync "Brix is $(ratio "${wall[figure]}" "${wall[floor_sync]}")x the synced floor"
row "lib3ds 1.3 lib3ds_file_load of the figure, no output" lib3ds "Brix is $(ratio "${wall[figure]}" "${wall[lib3ds]}")x lib3ds"
row "assimp \`info -r\` of the figure (import only)" assimp "Brix is $(ratio "${wall[assimp]}" "${wall[figure]}")x faster"
row "figure on one core" figure_one "parallel is $(ratio "${wall[figure_one]}" "${wall[figure]}")x faster"
row "figure \`--uni\` alone" figure_uni ""
row "figure \`--srf\` alone" figure_srf ""
row "half figure (50 meshes)" figure_half "full / half: $(ratio "${wall[figure]}" "${wall[figure_half]}")"
row "5,000 small parts \`--srf --uni\`" parts5000 "$(ratio "${wall[parts5000]}" "${wall[parts5000_eat]}")x the run under eatmydata"
row "5,000 small parts under eatmydata" parts5000_eat ""
row "10,000 small parts" parts10000 "10,000 / 5,000: $(ratio "${wall[parts10000]}" "${wall[parts5000]}")"
row "chair \`--furn\` (100 parts)" chair ""
row "chair of 200 parts" chair_double "200 / 100: $(ratio "${wall[chair_double]}" "${wall[chair]}")"
row "building \`--bldg\` (4,000 sides, 200 objects)" building ""
row "building of 8,000 sides, 400 objects" building_double "8,000 / 4,000: $(ratio "${wall[building_double]}" "${wall[building]}")"
row "Muscle Mode, 64 variants" muscle64 ""
row "Muscle Mode, 128 variants" muscle128 "128 / 64: $(ratio "${wall[muscle128]}" "${wall[muscle64]}")"
row "Muscle Mode, 128 variants, one core" muscle128_one "parallel is $(ratio "${wall[muscle128_one]}" "${wall[muscle128]}")x faster"
row "one 10.7 MB scene on one core" jobs_core1 "1"
row "one 10.7 MB scene on one core under eatmydata" jobs_eat_core1 "1"
for n in 2 4 8; do
  row "\`--jobs 1\` over $n scenes" "jobs1_$n" ""
  row "\`--jobs $n\` over $n scenes" "jobs_$n" "$(ratio "${wall[jobs1_$n]}" "${wall[jobs_$n]}")x the throughput of \`--jobs 1\`"
  row "\`--jobs $n\` over $n scenes on $n cores" "jobs_core$n" \
    "$(awk -v a="${wall[jobs_core1]}" -v b="${wall[jobs_core$n]}" -v n="$n" 'BEGIN { printf "%.2f", n * a / b }')x the throughput of one core"
  row "\`--jobs $n\` over $n scenes on $n cores under eatmydata" "jobs_eat_core$n" \
    "$(awk -v a="${wall[jobs_eat_core1]}" -v b="${wall[jobs_eat_core$n]}" -v n="$n" 'BEGIN { printf "%.2f", n * a / b }')x the throughput of one core"
done
