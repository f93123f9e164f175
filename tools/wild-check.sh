#!/usr/bin/env bash
# Converts every scene file (.gltf, .glb, .obj, .3ds, any case) shipped in
# Debian's assimp-testmodels and glmark2-data packages with
# `brix-convert --srf --uni` and prints a table: the file (relative to its
# package's root), the result (ok, FAILED, timeout, crash with its signal),
# the triangles in the source by tools/wild_count.py's own reading, the
# triangles in the SRF files written, and for a failure its reason (the last
# log line before ">>Import or creation FAILED!" that is not "Reading ...",
# "Contains ..." or a mesh's progress line, then every stderr line). A
# summary follows: files per format and how they ended, triangles lost where
# a run succeeded (in how many files; and the files given more than their
# source holds), and how often each reason came. The packages are fetched
# with `apt-get download` and unpacked, never installed. Not part of
# ./test.sh: it downloads them.
#   tools/wild-check.sh [BRIX_CONVERT]
# BRIX_CONVERT is the program to run (also taken from the environment);
# default build/brix-convert, built when missing. BRIX_WILD_TIMEOUT: seconds
# per file (default 60). BRIX_WILD_WORK keeps the packages, each run's output
# folder and log there for a look, and reuses packages unpacked there before.
set -euo pipefail

# The program given is found from where the script was started.
convert="${1:-${BRIX_CONVERT:-}}"
case "$convert" in
  "" | /*) ;;
  */*) convert="$PWD/$convert" ;;
  *) convert="$(command -v "$convert" || echo "$convert")" ;;
esac
cd "$(dirname "$0")/.."

. tools/need-packages.sh
need_packages python3

if [ -z "$convert" ]; then
  convert=build/brix-convert
  if [ ! -x "$convert" ]; then
    need_packages cmake g++ make libtinygltf-dev libtinyobjloader-dev libdraco-dev libmeshoptimizer-dev libcli11-dev nlohmann-json3-dev libssl-dev
    # A build folder that is there already keeps its configuration.
    [ -f build/CMakeCache.txt ] || cmake -S . -B build -DBRIX_GUI=OFF -DBRIX_TESTS=OFF -DBRIX_BENCH=OFF >&2
    cmake --build build -j "$(nproc 2>/dev/null || echo 2)" --target brix-convert >&2
  fi
fi
if [ ! -f "$convert" ] || [ ! -x "$convert" ]; then
  echo "wild-check: '$convert' is no program" >&2
  exit 2
fi
convert="$(cd "$(dirname "$convert")" && pwd)/$(basename "$convert")"
limit="${BRIX_WILD_TIMEOUT:-60}"
count="$(pwd)/tools/wild_count.py"

work="${BRIX_WILD_WORK:-}"
if [ -z "$work" ]; then
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' EXIT
fi
mkdir -p "$work"
work="$(cd "$work" && pwd)"

# Fetch and unpack each package once; a half-unpacked one is done again.
packages=(assimp-testmodels glmark2-data)
mkdir -p "$work/debs" "$work/packages"
for package in "${packages[@]}"; do
  [ -d "$work/packages/$package" ] && continue
  rm -rf "$work/debs/$package" "$work/packages/$package.part"
  mkdir -p "$work/debs/$package" "$work/packages/$package.part"
  if ! (cd "$work/debs/$package" && apt-get download "$package") >&2; then
    echo "wild-check: 'apt-get download $package' failed (the package lists may need 'apt-get update')" >&2
    exit 1
  fi
  dpkg-deb -x "$work/debs/$package/"*.deb "$work/packages/$package.part"
  dpkg-deb -f "$work/debs/$package/"*.deb Version >"$work/packages/$package.part/.version"
  mv "$work/packages/$package.part" "$work/packages/$package"
done

# Every scene file, in a fixed order: package, then path.
files=()
for package in "${packages[@]}"; do
  while IFS= read -r -d '' file; do
    files+=("$package/${file#./}")
  done < <(cd "$work/packages/$package" &&
           find . -type f \( -iname '*.gltf' -o -iname '*.glb' -o -iname '*.obj' -o -iname '*.3ds' \) -print0 |
           LC_ALL=C sort -z)
done

width=4
for entry in "${files[@]}"; do
  rel="${entry#*/}"
  [ ${#rel} -gt "$width" ] && width=${#rel}
done

echo "brix-convert: $convert"
for package in "${packages[@]}"; do
  echo "$package $(cat "$work/packages/$package/.version")"
done
echo
row() { printf "%-${width}s  %-12s %9s %9s  %s\n" "$@"; }
row file result source written reason

rows="$work/rows.tsv"
: >"$rows"
mkdir -p "$work/runs"
n=0
for entry in "${files[@]}"; do
  n=$((n + 1))
  package="${entry%%/*}"
  rel="${entry#*/}"
  file="$work/packages/$entry"
  out="$work/runs/$n"
  rm -rf "$out"
  mkdir -p "$out"
  start=$SECONDS
  status=0
  timeout -k 5 "$limit" "$convert" --srf --uni -o "$out" "$file" \
    </dev/null >"$out.log" 2>"$out.err" || status=$?
  elapsed=$((SECONDS - start))
  case "$status" in
    0) result=ok ;;
    1) result=FAILED ;;
    124) result=timeout ;;
    *)
      if [ "$status" -eq 137 ] && [ "$elapsed" -ge "$limit" ]; then
        result=timeout
      elif [ "$status" -gt 128 ]; then
        result="crash SIG$(kill -l $((status - 128)) 2>/dev/null || echo $((status - 128)))"
      else
        result="exit $status"
      fi ;;
  esac
  source_triangles="$(python3 "$count" "$file" 2>/dev/null || echo '?')"
  written="$(find "$out" -type f -iname '*.srf' -print0 | xargs -0 python3 "$count" 2>/dev/null || echo '?')"
  reason=""
  if [ "$result" != ok ]; then
    # The log's reason: its last line before the closing one (or, when the run
    # did not get there, its last line), leaving out the reading lines and a
    # mesh's progress lines ("Converting mesh...", "...N vertices").
    reason="$(tr -d '\r' <"$out.log" | awk '
      /^>>Import or creation FAILED!/ { exit }
      /^Reading / || /^Contains / || /^Converting mesh\.\.\.$/ || /^\.\.\./ || NF == 0 { next }
      { last = $0 }
      END { print last }')"
    messages="$(tr -d '\r' <"$out.err" | awk '
      NF && !/^timeout: / { s = s (s == "" ? "" : " | ") $0 }
      END { print s }')"
    if [ -n "$messages" ]; then
      reason="${reason:+$reason | }$messages"
    fi
    reason="${reason:-(no reason given)}"
  fi
  ext="${rel##*.}"
  printf '%s\t%s\t%s\t%s\t%s\t%s\n' "${ext,,}" "$result" "$source_triangles" "$written" "$package/$rel" "$reason" >>"$rows"
  row "$rel" "$result" "$source_triangles" "$written" "$reason"
done

echo
echo "Summary"
awk -F '\t' '
  {
    format = $1; files[format]++; files["all"]++
    if ($2 == "ok") {
      ok[format]++; ok["all"]++
      if ($3 ~ /^[0-9]+$/ && $4 ~ /^[0-9]+$/ && $3 + 0 > $4 + 0) {
        lost[format] += $3 - $4; lost["all"] += $3 - $4
        short[format]++; short["all"]++
      }
      if ($3 ~ /^[0-9]+$/ && $4 ~ /^[0-9]+$/ && $3 + 0 < $4 + 0) { more[format]++; more["all"]++ }
    } else if ($2 == "FAILED") {
      failed[format]++; failed["all"]++
    } else {
      other[format]++; other["all"]++
    }
    if ($2 != "ok") reasons[$6]++
  }
  END {
    line = "%-8s %6s %10s %7s %6s %15s %9s %13s\n"
    printf line, "format", "files", "converted", "failed", "other", "triangles lost", "in files", "more written"
    n = 0
    for (format in files) if (format != "all") names[++n] = format
    for (i = 2; i <= n; i++)
      for (j = i; j > 1 && names[j - 1] > names[j]; j--) { t = names[j]; names[j] = names[j - 1]; names[j - 1] = t }
    names[++n] = "all"
    for (i = 1; i <= n; i++) {
      f = names[i]
      printf line, f, files[f] + 0, ok[f] + 0, failed[f] + 0, other[f] + 0, lost[f] + 0, short[f] + 0, more[f] + 0
    }
    print "(other: a timeout, a crash or another exit status)"
    print ""
    print "Reasons of the runs that did not succeed (count, reason):"
    for (r in reasons) printf "%6d  %s\n", reasons[r], r | "LC_ALL=C sort -k1,1nr -k2"
  }' "$rows"
