#!/usr/bin/env bash
# brix-convert built once by Bazel, as the tool of brix_assets (the exec
# configuration), into a disk cache that the Bazel tests start from, so that
# each of them converts without compiling Brix again:
#   bazel_tool_cache.sh BRIX_SOURCE_DIR CACHE_DIR
# CACHE_DIR is made afresh. Bazel 4 keeps a disk cache as ac/XX/KEY and
# cas/XX/KEY (XX: the key's first two digits); an HTTP cache serves
# /ac/KEY and /cas/KEY. Batch mode, no HOME, no network.
set -euo pipefail
export LC_ALL=C
source_dir=$(cd "$1" && pwd)
cache=$2
work=$(mktemp -d)
trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

rm -rf "$cache"
mkdir -p "$cache" "$work/src" "$work/home"
for item in WORKSPACE BUILD.bazel .bazelignore bazel platform common formats scene writers muscle app cli examples; do
  cp -r "$source_dir/$item" "$work/src/"
done
cd "$work/src"
# A rule with brix-convert as its exec tool that converts nothing.
mkdir -p tool
cat >tool/BUILD.bazel <<'BUILD'
genrule(
    name = "tool",
    outs = ["tool.txt"],
    cmd = "test -x $(location //:brix-convert) && echo built >$@",
    exec_tools = ["//:brix-convert"],
)
BUILD
HOME=$work/home timeout 600 bazel --batch --output_user_root="$work/root" --nohome_rc --noworkspace_rc \
  build --symlink_prefix=/ --jobs=6 --local_cpu_resources=6 --disk_cache="$cache" //tool >"$work/build.log" 2>&1 ||
  { cat "$work/build.log"; fail "building brix-convert"; }
echo "bazel: brix-convert built: $(grep -E '^INFO: [0-9]+ processes' "$work/build.log" | head -1)"
[ -n "$(ls -A "$cache/ac" 2>/dev/null)" ] && [ -n "$(ls -A "$cache/cas" 2>/dev/null)" ] ||
  fail "the disk cache holds no ac/ and cas/ entries"
echo "bazel: $(find "$cache" -type f | wc -l) cache entries"
