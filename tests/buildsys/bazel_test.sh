#!/usr/bin/env bash
# The Bazel rule brix_assets with Debian's bazel-bootstrap, offline, in a
# copy of the sources:
#   bazel_test.sh BRIX_SOURCE_DIR BRIX_CONVERT [TOOL_CACHE]
# TOOL_CACHE: a disk cache holding Bazel's build of brix-convert
# (bazel_tool_cache.sh), which the disk cache below starts from.
# - the example targets give the same bytes as brix-convert run by hand;
# - a second build in a fresh output base with the same --disk_cache runs
#   no action: everything is served from the cache;
# - a sandboxed action that reads a file it did not declare fails clearly:
#   a glTF chair without its buffer, and a scene read by a bare genrule.
# Needs no HOME and no network; every Bazel call is in batch mode, so no
# server outlives the test.
set -euo pipefail
export LC_ALL=C
source_dir=$(cd "$1" && pwd)
tool=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
tool_cache=${3:-}
work=$(mktemp -d)
trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

mkdir -p "$work/src" "$work/home"
[ -z "$tool_cache" ] || cp -r "$tool_cache" "$work/cache"
for item in WORKSPACE BUILD.bazel .bazelignore bazel platform common formats scene writers muscle app cli examples; do
  cp -r "$source_dir/$item" "$work/src/"
done
cd "$work/src"

# bazel ROOT COMMAND ARGS...: one Bazel in the output root ROOT (the system
# rc file holds Debian's install base; the user's and the workspace's are
# not read). A build's convenience links are ROOT-bin and so on, beside ROOT:
# one Bazel start fewer than asking `bazel info`.
bazel_in() {
  local root=$1
  shift
  local command=$1
  shift
  HOME=$work/home timeout 600 bazel --batch --output_user_root="$work/$root" --nohome_rc --noworkspace_rc \
    "$command" --symlink_prefix="$work/$root-" --jobs=6 --local_cpu_resources=6 "$@"
}

targets=(//examples:figure //examples:chair //examples:chair_gltf //examples:house //examples:face)

bazel_in root1 build --disk_cache="$work/cache" "${targets[@]}" >"$work/first.log" 2>&1 ||
  { cat "$work/first.log"; fail "the first build"; }
echo "bazel: first build: $(grep -E '^INFO: [0-9]+ processes' "$work/first.log" | head -1)"
bin=$work/root1-bin

# The same runs by hand.
mkdir -p "$work/by-hand/figure" "$work/by-hand/chair" "$work/by-hand/chair_gltf" "$work/by-hand/house" \
         "$work/by-hand/face"
(cd "$work/src" &&
  "$tool" --srf --uni --joints examples/figure/JointInfo.txt -o "$work/by-hand/figure/" examples/figure/figure.3ds &&
  "$tool" --furn -o "$work/by-hand/chair/" examples/chair/chair.3ds &&
  "$tool" --furn -o "$work/by-hand/chair_gltf/" examples/chair/chair.gltf &&
  "$tool" --bldg --soul SoulHouse -o "$work/by-hand/house/" examples/house/house.3ds &&
  "$tool" --muscle -o "$work/by-hand/face/" examples/face/face.3ds) >/dev/null
for name in figure chair chair_gltf house face; do
  diff -r "$work/by-hand/$name" "$bin/examples/$name" || fail "//examples:$name differs from brix-convert by hand"
done
echo "bazel: //examples:figure, chair, chair_gltf, house and face hold the bytes of brix-convert run by hand"

# A fresh output base: every action must come from the disk cache.
bazel_in root2 build --disk_cache="$work/cache" "${targets[@]}" >"$work/second.log" 2>&1 ||
  { cat "$work/second.log"; fail "the second build"; }
summary=$(grep -E '^INFO: [0-9]+ processes' "$work/second.log" | head -1)
echo "bazel: fresh output base, same disk cache: $summary"
# Bazel 4 counts disk cache hits as "remote cache hit"; "internal" ones are
# its own bookkeeping. Anything else (linux-sandbox, local ...) ran.
kinds=$(echo "$summary" | sed -e 's/^INFO: [0-9]* processes: //' -e 's/\.$//' | tr ',' '\n' | sed 's/^ *[0-9]* //' | sort -u)
[ "$kinds" = "$(printf 'internal\nremote cache hit')" ] || fail "not everything came from the disk cache: $summary"
bin2=$work/root2-bin
diff -r "$bin/examples" "$bin2/examples" >/dev/null || fail "the cached files differ"

# The glTF chair without its buffer: in the sandbox the buffer is not there,
# and the run says so.
cat >>examples/BUILD.bazel <<'BUILD'

brix_assets(
    name = "chair_without_buffer",
    kind = "furn",
    scenes = ["chair/chair.gltf"],
)
BUILD
if bazel_in root1 build //examples:chair_without_buffer >"$work/buffer.log" 2>&1; then
  cat "$work/buffer.log"
  fail "the undeclared buffer was read"
fi
grep -q "buffer 0 'chair.bin' is missing or cannot be read" "$work/buffer.log" ||
  { cat "$work/buffer.log"; fail "the run without its buffer did not fail clearly"; }
echo "bazel: a brix_assets target without the glTF buffer fails: $(grep -m1 "buffer 0" "$work/buffer.log")"

# A Collada scene: brix-convert runs the FBX and Collada reader built
# beside it.
mkdir -p examples/triangle
cp "$source_dir/tests/support/triangle.dae" examples/triangle/
cat >>examples/BUILD.bazel <<'BUILD'

brix_assets(
    name = "triangle",
    kind = "general",
    scenes = ["triangle/triangle.dae"],
    srf = True,
)
BUILD
bazel_in root1 build //examples:triangle >"$work/triangle.log" 2>&1 || { cat "$work/triangle.log"; fail "//examples:triangle"; }
mkdir -p "$work/by-hand/triangle"
(cd "$work/src" && "$tool" --srf -o "$work/by-hand/triangle/" examples/triangle/triangle.dae) >/dev/null
diff -r "$work/by-hand/triangle" "$bin/examples/triangle" || fail "//examples:triangle differs from brix-convert by hand"
echo "bazel: //examples:triangle, a Collada scene, holds the bytes of brix-convert run by hand"

# An action that reads a scene it does not declare at all. Its brix-convert
# is the one built above (exec_tools: the configuration of brix_assets's
# tool; plain tools would build it again for the host).
mkdir -p undeclared
cat >undeclared/BUILD.bazel <<'BUILD'
genrule(
    name = "chair",
    outs = ["chair.Furn"],
    cmd = "$(location //:brix-convert) --furn -o $(@D)/ examples/chair/chair.3ds",
    exec_tools = ["//:brix-convert"],
)
BUILD
if bazel_in root1 build //undeclared:chair >"$work/undeclared.log" 2>&1; then
  cat "$work/undeclared.log"
  fail "the undeclared scene was read"
fi
grep -q "Reading examples/chair/chair.3ds" "$work/undeclared.log" &&
  grep -q ">>Import or creation FAILED!" "$work/undeclared.log" ||
  { cat "$work/undeclared.log"; fail "the sandboxed run did not fail clearly"; }
echo "bazel: an undeclared scene fails the sandboxed action: $(grep -m1 'FAILED!' "$work/undeclared.log")"
