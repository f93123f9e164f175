#!/usr/bin/env bash
# Builds every example scene in Blender (headless) from the data the test
# fixture builder uses, exports it with Blender's own glTF, OBJ, FBX and
# Collada exporters, converts the .3ds and every export with brix-convert
# and compares what they give (tools/blender/compare_outputs.py). Then the
# way back: every file the .3ds runs write goes through brix-inspect --gltf
# and Blender's own glTF importer (tools/blender/compare_round_trip.py).
# Not part of ./test.sh: Blender is large.
#   tools/blender-check.sh [BUILD_DIR]    (default: build, as ./test.sh makes it)
set -euo pipefail
cd "$(dirname "$0")/.."

. tools/need-packages.sh
need_packages blender python3-numpy python3

build="${1:-build}"
if [ ! -x "$build/brix-convert" ] || [ ! -x "$build/brix-inspect" ] ||
   [ ! -x "$build/tests/cli/brix_make_examples" ]; then
  cmake -S . -B "$build" -DBRIX_GUI=OFF -DBRIX_BENCH=OFF
  cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" --target brix-convert brix-inspect brix_make_examples
fi

# BRIX_BLENDER_WORK keeps the scenes and exports there for a look.
work="${BRIX_BLENDER_WORK:-}"
if [ -z "$work" ]; then
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' EXIT
fi
mkdir -p "$work"
"$build/tests/cli/brix_make_examples" "$work/3ds"
"$build/tests/cli/brix_make_examples" --describe "$work/describe"
(cd "$work/describe" && find . -name '*.json' | sort) | while read -r json; do
  scene="${json#./}"
  scene="${scene%.json}"
  mkdir -p "$work/gltf/$(dirname "$scene")" "$work/obj/$(dirname "$scene")" "$work/fbx/$(dirname "$scene")"
  blender -b --factory-startup --python-exit-code 1 --python tools/blender/build_scene.py -- \
    "$work/describe/$scene.json" "$work/gltf/$scene" >"$work/blender.log" 2>&1 ||
    { cat "$work/blender.log" >&2; exit 1; }
  # The exports were written beside each other; each form moves to its folder.
  mv "$work/gltf/$scene.obj" "$work/obj/$scene.obj"
  mv "$work/gltf/$scene.mtl" "$work/obj/$scene.mtl"
  mv "$work/gltf/$scene.fbx" "$work/fbx/$scene.fbx"
  if [ -f "$work/gltf/$scene.dae" ]; then
    mkdir -p "$work/dae/$(dirname "$scene")"
    mv "$work/gltf/$scene.dae" "$work/dae/$scene.dae"
  fi
done
[ -d "$work/dae" ] || echo "This Blender has no Collada exporter (bpy.app.build_options.collada): Collada is skipped."
# The joint descriptions go where the runs look for them: beside each form's scenes.
for form in 3ds gltf obj fbx dae; do
  if [ -d "$work/$form" ]; then cp "$work/3ds/figure/JointInfo.txt" "$work/$form/JointInfo.txt"; fi
done
# Debian's python3, whatever python3 comes first in PATH: Blender, started
# from the scripts, takes its Python library from the python3 in PATH.
status=0
/usr/bin/python3 tools/blender/compare_outputs.py "$(cd "$build" && pwd)/brix-convert" "$work" || status=1
/usr/bin/python3 tools/blender/compare_round_trip.py "$(cd "$build" && pwd)/brix-convert" \
  "$(cd "$build" && pwd)/brix-inspect" "$work" || status=1
exit $status
