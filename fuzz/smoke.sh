#!/usr/bin/env bash
# Runs fuzz targets for a while, each from its checked-in corpus.
#   fuzz/smoke.sh <build folder> <seconds per target> [target ...]
# Without target names every *_fuzzer of the build folder runs, one after
# the other. New inputs, crash inputs and logs go to a scratch folder
# ($BRIX_FUZZ_WORK, else a temporary one, removed unless a fault was found);
# the checked-in corpus is only read. Fails on the first target that finds a
# fault.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$1"
seconds="$2"
shift 2
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in "$build"/fuzz/*_fuzzer; do targets+=("$(basename "$f" _fuzzer)"); done
fi
work="${BRIX_FUZZ_WORK:-}"
if [ -z "$work" ]; then
  # A scratch folder of our own goes again once every target passed.
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' EXIT
fi
mkdir -p "$work"

for t in "${targets[@]}"; do
  dict="$here/3ds.dict"
  max_len=8192
  case "$t" in
    joint_descs) dict="$here/joint_descs.dict"; max_len=16384 ;;
    scene) max_len=16384 ;;
    srf_reader) dict="$here/srf.dict"; max_len=16384 ;;
    uni_reader|furn_reader|bldg_reader) dict="$here/engine_text.dict"; max_len=16384 ;;
    gltf) dict="$here/gltf.dict"; max_len=16384 ;;
    obj) dict="$here/obj.dict"; max_len=16384 ;;
    # assimp's parsers are slow on some long inputs: kept short.
    assimp) dict="$here/assimp.dict"; max_len=8192 ;;
  esac
  mkdir -p "$work/$t/corpus" "$work/$t/tmp"
  echo "== fuzzing $t for ${seconds}s"
  # A sandbox per input lives under TMPDIR; the fuzzer's limits bound every
  # input to 10 s, 1 GB of memory and 256 MB in one allocation.
  if ! TMPDIR="$work/$t/tmp" "$build/fuzz/${t}_fuzzer" \
      -max_total_time="$seconds" -timeout=10 -rss_limit_mb=1024 -malloc_limit_mb=256 \
      -max_len="$max_len" -dict="$dict" -print_final_stats=1 \
      -artifact_prefix="$work/$t/" "$work/$t/corpus" "$here/corpus/$t" >"$work/$t/log" 2>&1; then
    tail -n 60 "$work/$t/log" >&2
    echo "fuzz target $t found a fault; its input is in $work/$t/" >&2
    trap - EXIT
    exit 1
  fi
  grep -E 'DONE|stat::number_of_executed_units' "$work/$t/log" || true
done
