#!/usr/bin/env bash
# The bash completion of brix-convert and brix-inspect, driven as bash
# drives it: the line so far in COMP_WORDS (split where bash splits it,
# "=" a word of its own) with the cursor at its end, then the completion
# function, then COMPREPLY, for a table of lines in a directory of files of
# every kind. The scenes offered are those of the formats the build reads,
# and "--" offers every long option of each program's --help.
# Usage: completion_test.sh COMPLETION_DIR BRIX_CONVERT BRIX_INSPECT SCENE_EXTENSIONS
#   SCENE_EXTENSIONS: the extensions the build reads, without dots: "3ds;gltf;..."
set -uo pipefail
completions=$1 convert=$2 inspect=$3
IFS=';' read -r -a extensions <<<"$4"
# Every build reads .3ds: an empty list is a broken build, not a build
# that reads nothing.
[[ ";$4;" == *";3ds;"* ]] || { echo "FAIL: '$4' is no list of the scene extensions read" >&2; exit 1; }
bash_completion=/usr/share/bash-completion/bash_completion
if [ ! -r "$bash_completion" ]; then
  echo "SKIP: no $bash_completion (Debian's bash-completion has it)"
  exit 77
fi
# bash-completion's helpers read the interactive shell's settings.
. "$bash_completion"
. "$completions/brix-convert"
. "$completions/brix-inspect"

# The long options of a program's --help, sorted, space-separated.
long_options() { "$1" --help | grep -o -- '--[a-z][a-z-]*' | LC_ALL=C sort -u | tr '\n' ' ' | sed 's/ $//'; }
help_convert=$(long_options "$convert")
help_inspect=$(long_options "$inspect")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir scenes
scene_files=(chair.3ds HOUSE.3DS figure.gltf face.glb table.obj seat.fbx room.dae)
touch "${scene_files[@]}" figure.bin table.mtl JointInfo.txt chair.d chair.json \
      back.SRF chair.Furn house.bldg figure.UNI picture.png notes.md
# The scene files of the formats read, in any letter case, and the folder.
read_scenes=$(for file in "${scene_files[@]}"; do
  extension=${file##*.}
  for known in "${extensions[@]}"; do [ "${extension,,}" = "$known" ] && echo "$file"; done
done; echo scenes)
read_scenes=$(LC_ALL=C sort <<<"$read_scenes" | tr '\n' ' ' | sed 's/ $//')

# LINE (the cursor at its end) | the replies, sorted, space-separated
cases=(
  "brix-convert --fu|--furn"
  "brix-convert --li|--list-outputs"
  "brix-convert --|$help_convert"
  "brix-convert |$read_scenes"
  "brix-convert ch|chair.3ds"
  "brix-convert --joints |JointInfo.txt scenes"
  "brix-convert -o |scenes"
  "brix-convert --output-dir=|scenes"
  "brix-convert --depfile |chair.d scenes"
  "brix-convert --report |chair.json scenes"
  "brix-convert --soul |"
  "brix-convert --furn -o scenes |$read_scenes"
  "brix-inspect --d|--dump"
  "brix-inspect --|$help_inspect"
  "brix-inspect |back.SRF chair.Furn figure.UNI house.bldg scenes"
  "brix-inspect --png |picture.png scenes"
  "brix-inspect --png out.png --size 11|1100x600"
  "brix-inspect --gl|--gltf"
  "brix-inspect --gltf |face.glb figure.gltf scenes"
  "brix-inspect --gltf out.glb --prefix |"
)

complete_line() {
  local line=$1 program function
  local -a words
  read -r -a words <<<"${line//=/ = }"
  [[ $line == *" " || $line == *= ]] && words+=("")
  program=${words[0]}
  function=$(complete -p "$program" | sed -n 's/.*-F \([^ ]*\) .*/\1/p')
  COMP_WORDS=("${words[@]}")
  COMP_CWORD=$((${#words[@]} - 1))
  COMP_LINE=$line
  COMP_POINT=${#line}
  COMPREPLY=()
  "$function" "$program" "${words[COMP_CWORD]}" "${words[COMP_CWORD - 1]}"
  printf '%s\n' "${COMPREPLY[@]}" | sed '/^$/d' | LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//'
}

failed=0
for entry in "${cases[@]}"; do
  line=${entry%%|*}
  expected=${entry#*|}
  got=$(complete_line "$line")
  if [ "$got" != "$expected" ]; then
    echo "FAIL: '$line' completes to '$got', not '$expected'" >&2
    failed=1
  fi
done
exit $failed
