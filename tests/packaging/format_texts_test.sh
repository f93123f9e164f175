#!/usr/bin/env bash
# The texts made at configure time name the scene formats the build reads,
# from the one table, and none it does not: the AppStream description, the
# desktop entry's keywords, the Debian package's description and the
# manual pages made from the programs' --help.
#   format_texts_test.sh BUILD_DIR ASSIMP READ_EXTENSIONS ALL_EXTENSIONS
#   ASSIMP: 1 for a build with assimp (BRIX_ASSIMP), else 0; the
#   extensions without dots, "3ds;gltf;...": those the build reads and
#   every row's.
set -uo pipefail
build=$1 assimp=$2
IFS=';' read -r -a read_extensions <<<"$3"
IFS=';' read -r -a all_extensions <<<"$4"
failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

metainfo=$build/com.tarvel.brix.metainfo.xml
desktop=$build/brix.desktop
# The package's description as CPack reads it.
cat >"$work/description.cmake" <<CMAKE
include("$build/CPackConfig.cmake")
message("\${CPACK_PACKAGE_DESCRIPTION}")
CMAKE
description=$(cmake -P "$work/description.cmake" 2>&1)
if [ "$assimp" = 1 ]; then
  sentence="Brix converts 3D Studio (.3ds), glTF 2.0 (.gltf, .glb), Wavefront (.obj), FBX (.fbx) and Collada (.dae) scenes into"
  keywords="Keywords=3DS;glTF;OBJ;FBX;Collada;converter;asset;SRF;"
  opening="Brix turns 3D Studio (.3ds), glTF 2.0 (.gltf, .glb), Wavefront (.obj), FBX
(.fbx) and Collada (.dae) scenes into the asset files of a 3D world engine:"
else
  sentence="Brix converts 3D Studio (.3ds), glTF 2.0 (.gltf, .glb) and Wavefront (.obj) scenes into"
  keywords="Keywords=3DS;glTF;OBJ;converter;asset;SRF;"
  opening="Brix turns 3D Studio (.3ds), glTF 2.0 (.gltf, .glb) and Wavefront (.obj)
scenes into the asset files of a 3D world engine: SRF surface files, a"
fi
grep -qxF "      $sentence" "$metainfo" || fail "$metainfo lacks '$sentence'"
grep -qxF "$keywords" "$desktop" || fail "$desktop: $(grep '^Keywords=' "$desktop"), not $keywords"
[ "${description:0:${#opening}}" = "$opening" ] || fail "the package description starts '${description:0:160}'"
# Debian shows a description's lines as they are: none is wider than 80.
while IFS= read -r line; do
  [ ${#line} -le 80 ] || fail "the package description's line '$line' is wider than 80"
done <<<"$description"

# Every text names each extension the build reads, and none of the others.
texts=("$metainfo" "$build/man/brix.1" "$build/man/brix-convert.1")
for extension in "${all_extensions[@]}"; do
  named=no
  for known in "${read_extensions[@]}"; do [ "$extension" = "$known" ] && named=yes; done
  for text in "${texts[@]}" description; do
    if [ "$text" = description ]; then
      grep -qF ".$extension" <<<"$description" && found=yes || found=no
    else
      grep -qF ".$extension" "$text" && found=yes || found=no
    fi
    [ "$found" = "$named" ] || fail "$text: .$extension named: $found, read by the build: $named"
  done
done
exit $failed
