#!/usr/bin/env bash
# Runs fuzz targets for a while, each from its checked-in corpus.
#   fuzz/smoke.sh <build folder> <seconds per target> [target ...]
# Without target names every *_fuzzer of the build folder runs. The targets
# run side by side, as many at once as $BRIX_FUZZ_JOBS (else the number of
# processors); each runs for its full time. New inputs, crash inputs and
# logs go to a scratch folder ($BRIX_FUZZ_WORK, else a temporary one,
# removed unless a fault was found); the checked-in corpus is only read.
# Every run tries the same inputs in the same order (libFuzzer's seed is
# fixed, $BRIX_FUZZ_SEED to change it), so a run that passed on a machine
# passes on any machine no faster; a campaign that looks further sets
# another seed or a longer time.
# Fails when any target finds a fault, with the end of each such target's log.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$1"
seconds="$2"
shift 2
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in "$build"/fuzz/*_fuzzer; do targets+=("$(basename "$f" _fuzzer)"); done
fi
jobs=${BRIX_FUZZ_JOBS:-$(nproc 2>/dev/null || echo 2)}
seed=${BRIX_FUZZ_SEED:-1}
work="${BRIX_FUZZ_WORK:-}"
if [ -z "$work" ]; then
  # A scratch folder of our own goes again once every target passed.
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' EXIT
fi
mkdir -p "$work"

# fuzz TARGET: one target for its time; its log in $work/TARGET/log.
fuzz() {
  local t=$1 dict="$here/3ds.dict" max_len=8192
  case "$t" in
    joint_descs) dict="$here/joint_descs.dict"; max_len=16384 ;;
    scene) max_len=16384 ;;
    srf_reader) dict="$here/srf.dict"; max_len=16384 ;;
    uni_reader|furn_reader|bldg_reader) dict="$here/engine_text.dict"; max_len=16384 ;;
    gltf) dict="$here/gltf.dict"; max_len=16384 ;;
    obj) dict="$here/obj.dict"; max_len=16384 ;;
    # assimp's parsers are slow on some long inputs: kept short.
    assimp) dict="$here/assimp.dict"; max_len=8192 ;;
    # The FBX and Collada reader's answer: binary, without a dictionary.
    scene_reply) dict=""; max_len=16384 ;;
  esac
  mkdir -p "$work/$t/corpus" "$work/$t/tmp"
  # Debian's assimp crashes on small FBX and Collada files whatever Brix
  # checks before it (Brix runs it apart, in brix-assimp-reader): its
  # target, the reader's side in process, runs each input in a child of
  # the fuzzer's, goes on past a crash, and fails only for a fault that is
  # not assimp's own (assimp_faults below).
  local apart=()
  [ "$t" = assimp ] && apart=(-fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=0)
  # A sandbox per input lives under TMPDIR; the fuzzer's limits bound every
  # input to 10 s, 1 GB of memory and 256 MB in one allocation.
  TMPDIR="$work/$t/tmp" "$build/fuzz/${t}_fuzzer" "${apart[@]}" \
    -seed="$seed" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=1024 -malloc_limit_mb=256 \
    -max_len="$max_len" ${dict:+-dict="$dict"} -print_final_stats=1 \
    -artifact_prefix="$work/$t/" "$work/$t/corpus" "$here/corpus/$t" >"$work/$t/log" 2>&1 || return
  [ "$t" != assimp ] || assimp_faults
}

# After the assimp target: each crash or timeout it kept, run again alone;
# one whose fault lies inside libassimp is assimp's (counted), any other
# is Brix's and fails the target.
assimp_faults() {
  local input out ours=0 theirs=0
  for input in "$work/assimp"/crash-* "$work/assimp"/timeout-*; do
    [ -f "$input" ] || continue
    out=$(TMPDIR="$work/assimp/tmp" timeout 60 "$build/fuzz/assimp_fuzzer" -timeout=10 -rss_limit_mb=1024 \
            -malloc_limit_mb=256 "$input" 2>&1) && continue
    # The first frame of the fault's stack that is not the sanitizer's,
    # the fuzzer's or the C and C++ runtime's.
    if grep -E '^ +#[0-9]+ ' <<<"$out" |
         grep -m1 -vE '__sanitizer|__asan|__interceptor|fuzzer::|libclang_rt|libc\.so|libstdc\+\+|libgcc|libpthread' |
         grep -q 'libassimp\.so'; then
      theirs=$((theirs + 1))
      rm -f "$input"
    else
      ours=$((ours + 1))
      printf '%s\n' "$out" | tail -n 40 >>"$work/assimp/log"
      echo "a fault outside assimp: $input" >>"$work/assimp/log"
    fi
  done
  echo "assimp's own crashes and hangs, left to it: $theirs" >>"$work/assimp/log"
  [ "$ours" -eq 0 ]
}

echo "== fuzzing ${#targets[@]} targets for ${seconds}s each, $jobs at a time"
declare -A status=()
declare -A target_of=()
running=0
finish_one() {
  local pid code=0
  wait -n -p pid || code=$?
  status[${target_of[$pid]}]=$code
  running=$((running - 1))
}
for t in "${targets[@]}"; do
  [ "$running" -lt "$jobs" ] || finish_one
  fuzz "$t" &
  target_of[$!]=$t
  running=$((running + 1))
done
while [ "$running" -gt 0 ]; do finish_one; done

# Each target's result in the order given.
failed=()
for t in "${targets[@]}"; do
  if [ "${status[$t]}" -eq 0 ]; then
    echo "== $t"
    grep -E 'DONE|stat::number_of_executed_units|left to it' "$work/$t/log" || true
  else
    failed+=("$t")
  fi
done
for t in "${failed[@]}"; do
  tail -n 60 "$work/$t/log" >&2
  echo "fuzz target $t found a fault; its input is in $work/$t/" >&2
done
if [ ${#failed[@]} -gt 0 ]; then
  trap - EXIT
  exit 1
fi
