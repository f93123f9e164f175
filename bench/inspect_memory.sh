#!/bin/sh
# Peak memory (maximum resident set, by /usr/bin/time -v) and time of
# brix-inspect on the large files of make_inspect_files:
#   bench/inspect_memory.sh [BUILD_DIR]     (default: build)
set -eu
build=${1:-build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bench/make_inspect_files" "$work"
measure() {
  label=$1
  shift
  /usr/bin/time -v "$@" >/dev/null 2>"$work/time" || true
  kb=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/time")
  wall=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$work/time")
  printf '%-34s %8s MB %10s\n' "$label" "$((kb / 1024))" "$wall"
}
inspect="$build/brix-inspect"
measure "--dump big.SRF" "$inspect" --dump "$work/big.SRF"
measure "--json --dump big.SRF" "$inspect" --json --dump "$work/big.SRF"
measure "variants.SRF" "$inspect" "$work/variants.SRF"
measure "--dump variants.SRF" "$inspect" --dump "$work/variants.SRF"
measure "--json variants.SRF" "$inspect" --json "$work/variants.SRF"
measure "--png variants.SRF" "$inspect" --png "$work/v.png" "$work/variants.SRF"
measure "--png long-name.Bldg" "$inspect" --png "$work/n.png" "$work/long-name.Bldg"
measure "--png huge.Bldg" "$inspect" --png "$work/h.png" "$work/huge.Bldg"
measure "--check huge.Bldg" "$inspect" --check "$work/huge.Bldg"
