#!/usr/bin/env bash
# The Bazel rule accepts as scenes exactly the extensions of the scene
# format table (every row: Bazel's brix-convert is built with assimp), and
# names them in one list only, SCENE_EXTENSIONS, which both of its scene
# attributes take. Needs no Bazel.
#   bazel_allow_list_test.sh BRIX_ASSETS_BZL EXTENSIONS
#   EXTENSIONS: every row's extensions, without dots: "3ds;gltf;..."
set -uo pipefail
bzl=$1
IFS=';' read -r -a extensions <<<"$2"
fail() { echo "FAILED: $*" >&2; exit 1; }
[ ${#extensions[@]} -gt 0 ] || fail "no extensions given"

expected="SCENE_EXTENSIONS = ["
for extension in "${extensions[@]}"; do
  expected+="\".$extension\", "
done
expected="${expected%, }]"
got=$(grep '^SCENE_EXTENSIONS = ' "$bzl")
[ "$got" = "$expected" ] || fail "$bzl holds '$got', the table gives '$expected'"

# No other list of them: each extension is quoted once, in SCENE_EXTENSIONS.
for extension in "${extensions[@]}"; do
  count=$(grep -o "\"\\.$extension\"" "$bzl" | wc -l)
  [ "$count" -eq 1 ] || fail "$bzl quotes \".$extension\" $count times"
done
[ "$(grep -c 'allow_files = SCENE_EXTENSIONS,' "$bzl")" -eq 2 ] ||
  fail "the attributes scenes and poses do not both take SCENE_EXTENSIONS"
echo "brix_assets accepts ${extensions[*]}, the extensions of the scene format table"
