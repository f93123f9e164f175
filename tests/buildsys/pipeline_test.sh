#!/usr/bin/env bash
# Builds examples/pipeline with real CMake and Ninja or Make, step by step,
# and checks what each build converts:
#   pipeline_test.sh BRIX_BUILD_DIR BRIX_SOURCE_DIR GENERATOR [install|buildtree|subdirectory]
# install: Brix installed from its build dir (cmake --install), found with
# CMAKE_PREFIX_PATH; buildtree: Brix_DIR is the build dir; subdirectory:
# Brix built inside the pipeline. Prints each step and what it converted.
set -euo pipefail
brix_build=$(cd "$1" && pwd)
brix_source=$(cd "$2" && pwd)
generator=$3
mode=${4:-install}
targets=()
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-6}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The scenes are changed by the steps: a copy of them.
mkdir "$work/src"
cp -r "$brix_source/examples/figure" "$brix_source/examples/chair" "$brix_source/examples/house" \
      "$brix_source/examples/face" "$brix_source/examples/pipeline" "$work/src/"
src=$work/src

case $mode in
  install)
    cmake --install "$brix_build" --prefix "$work/prefix" >/dev/null
    config=(-DCMAKE_PREFIX_PATH="$work/prefix")
    tool=$work/prefix/bin/brix-convert ;;
  buildtree) config=(-DBrix_DIR="$brix_build"); tool=$brix_build/brix-convert ;;
  # Only the assets' targets are built, and what they need of Brix's:
  # brix-convert, not the rest of Brix's programs.
  subdirectory) config=(-DBRIX_SOURCE_DIR="$brix_source"); tool=$brix_build/brix-convert
                targets=(--target figure furniture furniture_gltf buildings faces) ;;
  *) echo "unknown mode $mode" >&2; exit 2 ;;
esac

fail() { echo "FAILED: $*" >&2; exit 1; }

configure() {
  cmake -S "$src/pipeline" -B "$1" -G "$generator" "${config[@]}" >"$work/configure.log" 2>&1 ||
    { cat "$work/configure.log"; fail "configuring $1"; }
}

# build DIR STEP EXPECTED [build options]: builds, prints the step with the
# scenes converted, fails unless they are EXPECTED (sorted, space-separated).
build() {
  local dir=$1 step=$2 expected=$3
  shift 3
  local log=$work/build.log
  cmake --build "$dir" "${targets[@]}" "$@" >"$log" 2>&1 || { cat "$log"; fail "$step: the build failed"; }
  local ran reran=""
  ran=$(sed -n 's/.*Brix: converting \.\.\/\(.*\)$/\1/p' "$log" | sort | tr '\n' ' ' | sed 's/ $//')
  grep -q -- "-- Configuring done" "$log" && reran=" (CMake re-ran)"
  echo "$generator/$mode: $step: converted [${ran:-nothing}]$reran"
  [ "$ran" = "$expected" ] || { cat "$log"; fail "$step: converted [$ran], expected [$expected]"; }
}

# The files brix-convert writes when run by hand.
by_hand() {
  local out=$1
  mkdir -p "$out/figures" "$out/furniture" "$out/furniture-gltf" "$out/buildings" "$out/faces"
  "$tool" --srf --uni --joints "$src/figure/JointInfo.txt" -o "$out/figures" "$src/figure/figure.3ds" >/dev/null
  "$tool" --furn -p chair -o "$out/furniture" "$src/chair/chair.3ds" >/dev/null
  "$tool" --furn -p chair -o "$out/furniture-gltf" "$src/chair/chair.gltf" >/dev/null
  "$tool" --bldg --soul SoulHouse -o "$out/buildings" "$src/house/house.3ds" >/dev/null
  "$tool" --muscle -o "$out/faces" "$src/face/face.3ds" >/dev/null
}

all="chair/chair.3ds chair/chair.gltf face/face.3ds figure/figure.3ds house/house.3ds"
b=$work/b
configure "$b"
build "$b" "first build" "$all"
by_hand "$work/by-hand"
diff -r "$work/by-hand" "$b/assets" || fail "the build's files differ from brix-convert's by hand"
build "$b" "second build" ""
[ "$mode" = install ] || exit 0

touch "$src/chair/chair.3ds"
build "$b" "touch chair/chair.3ds" "chair/chair.3ds"
build "$b" "again" ""

touch "$src/chair/chair.bin"
build "$b" "touch chair/chair.bin (the glTF chair's buffer)" "chair/chair.gltf"
build "$b" "again" ""

before=$(cksum <"$b/assets/faces/face.SRF")
cp "$src/face/smile.3ds" "$src/face/poses/grin.3ds"
build "$b" "add face/poses/grin.3ds" "face/face.3ds"
[ "$(cksum <"$b/assets/faces/face.SRF")" != "$before" ] || fail "face.SRF did not take the new pose"
build "$b" "again" ""

# The same length keeps every chunk length of the scene as it is.
perl -pi -e 's/2back\0/2rest\0/g' "$src/chair/chair.3ds"
build "$b" "rename mesh 2back to 2rest in chair/chair.3ds" "chair/chair.3ds"
[ -f "$b/assets/furniture/chair2rest.SRF" ] || fail "no chair2rest.SRF after the rename"
grep -q 2rest "$b/assets/furniture/chair.Furn" || fail "chair.Furn does not name 2rest"
build "$b" "again" ""

configure "$work/j1"
build "$work/j1" "fresh build with -j 1" "$all" -j 1
configure "$work/j8"
build "$work/j8" "fresh build with -j 8" "$all" -j 8
diff -r "$work/j1/assets" "$work/j8/assets" || fail "-j 8 gives other bytes than -j 1"
echo "$generator/$mode: -j 8 gives the same bytes as -j 1"
