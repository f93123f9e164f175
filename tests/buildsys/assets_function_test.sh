#!/usr/bin/env bash
# brix_add_assets refuses at configure time what it cannot build right: two
# scenes that would write the same file, a scene it cannot read; with
# PREFIX_SCENE_NAME several pieces of furniture share one directory.
#   assets_function_test.sh BRIX_BUILD_DIR EXAMPLES_DIR
set -euo pipefail
brix_build=$(cd "$1" && pwd)
examples=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

mkdir -p "$work/src"
cp "$examples/chair/chair.3ds" "$work/src/chair.3ds"
cp "$examples/chair/chair.3ds" "$work/src/stool.3ds"
: >"$work/src/broken.3ds"  # cannot be read

# project NAME CALL: a project whose only line beyond find_package is CALL.
project() {
  mkdir -p "$work/$1"
  cat >"$work/$1/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.25)
project(Assets LANGUAGES NONE)
find_package(Brix REQUIRED)
$2
CMAKE
}
# said NAME TEXT: the configure log of NAME holds TEXT (CMake wraps its
# messages: spaces and line breaks do not count).
said() { tr -d ' \n' <"$work/$1.log" | grep -qF "$(echo "$2" | tr -d ' ')"; }
configure() {
  cmake -S "$work/$1" -B "$work/$1/build" -G Ninja -DBrix_DIR="$brix_build" >"$work/$1.log" 2>&1
}

project same "brix_add_assets(TARGET f KIND furn SCENES $work/src/chair.3ds $work/src/stool.3ds OUTPUT_DIR out)"
configure same && fail "two scenes writing 1seat.SRF were accepted"
said same "out/1seat.SRF would be written by two conversions ($work/src/stool.3ds)" || { cat "$work/same.log"; fail same; }
echo "two scenes writing the same file: configure error"

project prefixed "brix_add_assets(TARGET f KIND furn PREFIX_SCENE_NAME SCENES $work/src/chair.3ds $work/src/stool.3ds OUTPUT_DIR out)"
configure prefixed || { cat "$work/prefixed.log"; fail prefixed; }
cmake --build "$work/prefixed/build" >"$work/prefixed-build.log" 2>&1 || { cat "$work/prefixed-build.log"; fail "prefixed build"; }
for file in chair1seat.SRF chair.Furn stool1seat.SRF stool.Furn; do
  [ -f "$work/prefixed/build/out/$file" ] || fail "no $file"
done
echo "PREFIX_SCENE_NAME: chair and stool share one directory"

project broken "brix_add_assets(TARGET f KIND furn SCENES $work/src/broken.3ds OUTPUT_DIR out)"
configure broken && fail "an unreadable scene was accepted"
said broken "cannot list the outputs of $work/src/broken.3ds" || { cat "$work/broken.log"; fail broken; }
echo "an unreadable scene: configure error"
