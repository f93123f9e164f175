#!/usr/bin/env bash
# The Windows build converts every example scene as the Linux build does:
# the same files byte for byte, the same log on stdout, the same messages on
# stderr and the same exit status, brix-convert.exe run under Wine; and
# brix-inspect.exe draws the same preview pictures of what they wrote, the
# same PNG bytes as brix-inspect.
#   tests/windows/examples_check.sh LINUX_BUILD WINDOWS_BUILD
# Run from the top of the source tree; the paths given to both programs are
# relative, "/"-separated, as a user would type them on either system.
set -euo pipefail
linux=$(cd "$1" && pwd)/brix-convert
windows=$(cd "$2" && pwd)/brix-convert.exe
linux_inspect=$(cd "$1" && pwd)/brix-inspect
windows_inspect=$(cd "$2" && pwd)/brix-inspect.exe
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# name | options | input ("OUT" is the run's output directory)
runs=(
  "figure|--srf --uni --joints examples/figure/JointInfo.txt|examples/figure/figure.3ds"
  "chair|--furn|examples/chair/chair.3ds"
  "house|--bldg|examples/house/house.3ds"
  "face|--muscle|examples/face/face.3ds"
  "chair-gltf|--furn|examples/chair/chair.gltf"
  "list|--bldg --list-outputs|examples/house/house.3ds"
  "report|--furn --report OUT/report.json --depfile OUT/chair.d|examples/chair/chair.3ds"
  "several|--furn -j 2|examples/chair/chair.3ds examples/chair/chair.gltf"
  "missing|--furn|examples/chair/no-such-scene.3ds"
  "utf-8|--furn -p Stühl|SCENES/chair.3ds"
  "long/$(printf 'l%.0s' {1..150})/$(printf 'p%.0s' {1..150})|--furn|examples/chair/chair.3ds"
)
# A folder whose name is not ASCII, holding the chair.
scenes=$work/Szenen-ü-日本
mkdir -p "$scenes"
cp examples/chair/chair.3ds "$scenes/"

run() {  # program side name options inputs
  local program=$1 side=$2 name=$3 options=$4 inputs=$5
  local out=$work/$side/$name
  mkdir -p "$out"
  local status=0
  # shellcheck disable=SC2086
  inputs=${inputs//SCENES/$scenes}
  "${@:6}" "$program" ${options//OUT/$out} -o "$out" $inputs >"$work/$side/$name.stdout" 2>"$work/$side/$name.stderr" ||
    status=$?
  echo "$status" >"$work/$side/$name.status"
}

failed=0
for entry in "${runs[@]}"; do
  IFS='|' read -r name options inputs <<<"$entry"
  run "$linux" linux "$name" "$options" "$inputs"
  run "$windows" windows "$name" "$options" "$inputs" wine
  # The log and the files name the output directory: the same text on both
  # sides once each side's own directory is taken out.
  for side in linux windows; do
    for stream in stdout stderr; do
      # The system's error texts are its own ("No such file or directory",
      # "The system cannot find the file specified"): the line up to them.
      # Wine's own diagnostics ("wine client error: ...") are not the program's.
      sed -e '/^wine client error:/d' -e "s|$work/$side/|WORK/|g" -e "s|$scenes/|SCENES/|g" -e "s|^\(brix-convert: '[^']*'\): .*|\1: SYSTEM TEXT|" \
        "$work/$side/$name.$stream" >"$work/$side/$name.$stream.seen"
    done
    for text in "$work/$side/$name"/*.json "$work/$side/$name"/*.d; do
      # Each run takes its own time: the report's durations are not compared.
      [ -f "$text" ] && sed -i -e "s|$work/$side/|WORK/|g" -e 's|"durationSeconds": [0-9.e+-]*|"durationSeconds": 0|' "$text"
    done
  done
  if ! diff -r "$work/linux/$name" "$work/windows/$name" >"$work/diff" ||
     ! cmp -s "$work/linux/$name.status" "$work/windows/$name.status" ||
     ! cmp -s "$work/linux/$name.stdout.seen" "$work/windows/$name.stdout.seen" ||
     ! cmp -s "$work/linux/$name.stderr.seen" "$work/windows/$name.stderr.seen"; then
    echo "FAILED: ${name:0:20}: the Windows build differs from the Linux build" >&2
    cat "$work/diff" >&2
    diff "$work/linux/$name.stdout.seen" "$work/windows/$name.stdout.seen" >&2 || true
    diff "$work/linux/$name.stderr.seen" "$work/windows/$name.stderr.seen" >&2 || true
    echo "status: $(cat "$work/linux/$name.status") on Linux, $(cat "$work/windows/$name.status") on Windows" >&2
    failed=$((failed + 1))
  else
    echo "ok: ${name:0:20} ($(find "$work/windows/$name" -type f | wc -l) files)"
  fi
done

# name | options | the file drawn, in the output of a run above
pictures=(
  "figure-uni||figure/figure.UNI"
  "chair-back||chair/2back.SRF"
  "chair-furn|--size 640x480|chair/chair.Furn"
  "house|--size 1200x700|house/house.Bldg"
  "face-smile|--variant smile|face/face.SRF"
  "utf-8|--size 300x200|utf-8/Stühl.Furn"
)
for entry in "${pictures[@]}"; do
  IFS='|' read -r name options file <<<"$entry"
  for side in linux windows; do
    program=$linux_inspect
    [ "$side" = windows ] && program="wine $windows_inspect"
    # shellcheck disable=SC2086
    $program --png "$work/$side/$name.png" $options "$work/$side/$file" >"$work/$side/$name.png.out" 2>&1 ||
      echo "status $?" >>"$work/$side/$name.png.out"
  done
  if ! cmp -s "$work/linux/$name.png" "$work/windows/$name.png"; then
    echo "FAILED: picture $name: the Windows build draws other bytes than the Linux build" >&2
    cat "$work/linux/$name.png.out" "$work/windows/$name.png.out" >&2
    failed=$((failed + 1))
  else
    echo "ok: picture $name ($(wc -c <"$work/windows/$name.png") bytes)"
  fi
done
echo "$(( ${#runs[@]} + ${#pictures[@]} - failed )) passed, $failed failed"
[ "$failed" -eq 0 ]
