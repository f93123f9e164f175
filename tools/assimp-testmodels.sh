#!/usr/bin/env bash
# Converts the FBX and Collada files of Debian's assimp-testmodels package
# (installed with apt-get; /usr/share/assimp/models) with
# `brix-convert --srf` and prints a table: the file (below models/), the
# result (ok, FAILED, timeout, crash), the triangles in the source as
# `assimp info` counts them (after its own triangulation), the triangles in
# the SRF files written, and for a failure its reason (the log line that
# says why). Not part of ./test.sh.
#   tools/assimp-testmodels.sh [BRIX_CONVERT]
# BRIX_CONVERT: the program to run, default build/brix-convert (built when
# missing). BRIX_TESTMODELS_TIMEOUT: seconds per file (default 60).
set -euo pipefail

convert="${1:-${BRIX_CONVERT:-}}"
case "$convert" in
  "" | /*) ;;
  *) convert="$PWD/$convert" ;;
esac
cd "$(dirname "$0")/.."

. tools/need-packages.sh
need_packages assimp-testmodels assimp-utils python3

if [ -z "$convert" ]; then
  convert="$PWD/build/brix-convert"
  if [ ! -x "$convert" ]; then
    need_packages cmake g++ make libtinygltf-dev libtinyobjloader-dev libdraco-dev libmeshoptimizer-dev libassimp-dev \
      libcli11-dev nlohmann-json3-dev libssl-dev
    [ -f build/CMakeCache.txt ] || cmake -S . -B build -DBRIX_GUI=OFF -DBRIX_TESTS=OFF -DBRIX_BENCH=OFF >&2
    cmake --build build -j 4 --target brix-convert >&2
  fi
fi
models=/usr/share/assimp/models
timeout_s="${BRIX_TESTMODELS_TIMEOUT:-60}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The polygon count of every SRF file below a folder: the first word of each.
srf_triangles() {
  python3 - "$1" <<'PY'
import os, struct, sys
total = 0
for root, _, files in os.walk(sys.argv[1]):
    for f in files:
        if f.endswith(".SRF"):
            with open(os.path.join(root, f), "rb") as s:
                head = s.read(4)
                if len(head) == 4:
                    total += struct.unpack("<I", head)[0]
print(total)
PY
}

printf '| file | result | triangles in | triangles out | reason |\n|---|---|---|---|---|\n'
find "$models" -type f \( -iname '*.fbx' -o -iname '*.dae' \) -print0 | sort -z |
  while IFS= read -r -d '' file; do
    name="${file#"$models"/}"
    out="$work/out"
    rm -rf "$out"
    mkdir -p "$out"
    status=0
    timeout "$timeout_s" "$convert" --srf -o "$out" "$file" >"$work/log" 2>&1 || status=$?
    faces="$(timeout "$timeout_s" assimp info "$file" 2>/dev/null | sed -n 's/^Faces: *\([0-9]*\).*/\1/p' | head -n 1 || true)"
    [ -n "$faces" ] || faces="-"
    reason=""
    case "$status" in
      0) result=ok ;;
      124) result=timeout ;;
      1 | 2) result=FAILED ;;
      *) result="crash ($status)" ;;
    esac
    if [ "$status" != 0 ]; then
      reason="$(grep -vE '^(Reading |Contains |Converting mesh|\.\.\.|Writing |>>)' "$work/log" | head -n 1 | tr '|' '/' || true)"
    else
      # A run that succeeded may still have left a mesh out: its reason.
      reason="$(grep -E 'cannot|left out|is named' "$work/log" | head -n 1 | tr '|' '/' || true)"
    fi
    printf '| %s | %s | %s | %s | %s |\n' "$name" "$result" "$faces" "$(srf_triangles "$out")" "$reason"
  done
