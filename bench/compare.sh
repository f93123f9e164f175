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
#   BRIX_BENCH_SET    "readers" for the scene reader rows alone (the same
#                     geometry as 3DS, glTF, GLB and OBJ); default: all rows
#   BRIX_BENCH_JOBS   build jobs (default: one per core)
# The reader rows are also drawn as a chart, docs/bench.png (gnuplot).
set -euo pipefail
cd "$(dirname "$0")/.."
top=$(pwd)

. tools/need-packages.sh
need_packages cmake g++ make lib3ds-dev libtinygltf-dev libtinyobjloader-dev libdraco-dev libmeshoptimizer-dev nlohmann-json3-dev libssl-dev libgtest-dev libgmock-dev libbenchmark-dev libcli11-dev \
              hyperfine assimp-utils eatmydata time util-linux gnuplot-nox

jobs=${BRIX_BENCH_JOBS:-$(nproc 2>/dev/null || echo 2)}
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

mib() { cat "$@" | wc -c | awk '{ printf "%.0f", $1 / 1048576 }'; }

# The scene readers on one geometry: 20 parts of a 250 x 250 grid with
# texture vertices (1.25 M vertices, 2.48 M triangles) as 3DS, glTF, GLB and
# OBJ, each beside assimp's import of the same file, the OBJ parse alone
# (--list-outputs writes nothing), the I/O floor for the OBJ's bytes, and 40
# parts for the growth with the input.
readers() {
  local f
  for f in 3ds gltf glb obj; do
    time_it "grid_$f" "$brix --srf -o $out/ scenes/grid20.$f"
    if [ "$f" = obj ]; then grid_srf=$(cat "$out"/*.SRF | wc -c); fi
    time_it "grid40_$f" "$brix --srf -o $out/ scenes/grid40.$f"
    time_it "assimp_$f" "assimp info scenes/grid20.$f -r"
  done
  time_it grid_obj_list "$brix --srf --list-outputs -o $out/ scenes/grid20.obj"
  time_it grid40_obj_list "$brix --srf --list-outputs -o $out/ scenes/grid40.obj"
  time_it grid_floor "cat scenes/grid20.obj >/dev/null && head -c $grid_srf /dev/zero >$out/floor.bin && sync -f $out/floor.bin"
}

reader_rows() {
  local obj_mib gltf_mib glb_mib
  obj_mib=$(mib scenes/grid20.obj)
  gltf_mib=$(mib scenes/grid20.gltf scenes/grid20.bin)
  glb_mib=$(mib scenes/grid20.glb)
  row "grid \`--srf\` as glTF ($gltf_mib MiB with its .bin, $((grid_srf / 1000000)) MB of SRF out)" grid_gltf \
    "assimp is $(ratio "${wall[assimp_gltf]}" "${wall[grid_gltf]}")x the time; peak is input + $(( ${rss[grid_gltf]} - gltf_mib )) MiB"
  row "assimp \`info -r\` of the glTF" assimp_gltf ""
  row "grid as GLB ($glb_mib MiB)" grid_glb \
    "assimp is $(ratio "${wall[assimp_glb]}" "${wall[grid_glb]}")x the time; peak is input + $(( ${rss[grid_glb]} - glb_mib )) MiB"
  row "assimp \`info -r\` of the GLB" assimp_glb ""
  row "grid as OBJ ($obj_mib MiB of text)" grid_obj \
    "$(ratio "${wall[grid_obj]}" "${wall[grid_gltf]}")x the glTF run; assimp is $(ratio "${wall[assimp_obj]}" "${wall[grid_obj]}")x the time; peak is input + $(( ${rss[grid_obj]} - obj_mib )) MiB"
  row "the OBJ parse alone (\`--list-outputs\`)" grid_obj_list "$(ratio "${wall[grid_obj_list]}" "${wall[grid_obj]}")x the run"
  row "assimp \`info -r\` of the OBJ" assimp_obj ""
  row "I/O floor: cat the OBJ, head -c the SRF bytes, synced" grid_floor "the OBJ run is $(ratio "${wall[grid_obj]}" "${wall[grid_floor]}")x the floor"
  row "grid as 3DS (each part two meshes, $(mib scenes/grid20.3ds) MiB)" grid_3ds "the OBJ run is $(ratio "${wall[grid_obj]}" "${wall[grid_3ds]}")x the 3DS run"
  row "assimp \`info -r\` of the 3DS" assimp_3ds ""
  local f
  for f in gltf glb obj 3ds; do
    row "40 parts as $f" "grid40_$f" "40 / 20: $(ratio "${wall[grid40_$f]}" "${wall[grid_$f]}")"
  done
  row "40 parts, the OBJ parse alone" grid40_obj_list "40 / 20: $(ratio "${wall[grid40_obj_list]}" "${wall[grid_obj_list]}")"
}

# docs/bench.png: one bar per reader run, Brix beside assimp and the floor.
reader_chart() {
  local data
  data=$(mktemp)
  {
    echo "\"Brix glTF\" ${wall[grid_gltf]} 1"
    echo "\"assimp glTF\" ${wall[assimp_gltf]} 2"
    echo "\"Brix GLB\" ${wall[grid_glb]} 1"
    echo "\"assimp GLB\" ${wall[assimp_glb]} 2"
    echo "\"Brix OBJ\" ${wall[grid_obj]} 1"
    echo "\"Brix OBJ parse\" ${wall[grid_obj_list]} 1"
    echo "\"assimp OBJ\" ${wall[assimp_obj]} 2"
    echo "\"I/O floor\" ${wall[grid_floor]} 3"
    echo "\"Brix 3DS\" ${wall[grid_3ds]} 1"
    echo "\"assimp 3DS\" ${wall[assimp_3ds]} 2"
  } >"$data"
  gnuplot <<PLOT
set terminal pngcairo size 900,480 font "DejaVu Sans,10"
set output "$top/docs/bench.png"
set title "One geometry (20 parts of a 250 x 250 grid), median wall time"
set ylabel "seconds"
set style fill solid 0.8 border -1
set boxwidth 0.7
set yrange [0:*]
set grid ytics
set xtics rotate by -30 scale 0
unset key
set palette defined (1 "#3a6ea5", 2 "#c0504d", 3 "#7f7f7f")
unset colorbox
plot "$data" using 0:2:3:xtic(1) with boxes lc palette, "" using 0:2:(sprintf("%.2f", \$2)) with labels offset 0,0.7
PLOT
  rm -f "$data"
}

if [ "${BRIX_BENCH_SET:-all}" = readers ]; then
  readers
  echo "| what | wall (s) | peak RSS (MiB) | ratio |"
  echo "|---|---|---|---|"
  reader_rows
  reader_chart
  exit 0
fi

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
readers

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
reader_rows
reader_chart
