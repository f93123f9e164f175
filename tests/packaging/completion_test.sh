#!/usr/bin/env bash
# The bash completion of brix-convert and brix-inspect, driven as bash
# drives it: the line so far in COMP_WORDS (split where bash splits it,
# "=" a word of its own) with the cursor at its end, then the completion
# function, then COMPREPLY, for a table of lines in a directory of files of
# every kind.
# Usage: completion_test.sh COMPLETION_DIR
set -uo pipefail
completions=$1
bash_completion=/usr/share/bash-completion/bash_completion
if [ ! -r "$bash_completion" ]; then
  echo "SKIP: no $bash_completion (Debian's bash-completion has it)"
  exit 77
fi
# bash-completion's helpers read the interactive shell's settings.
. "$bash_completion"
. "$completions/brix-convert"
. "$completions/brix-inspect"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir scenes
touch chair.3ds HOUSE.3DS figure.gltf figure.bin face.glb table.obj table.mtl JointInfo.txt chair.d chair.json \
      back.SRF chair.Furn house.bldg figure.UNI picture.png notes.md

# LINE (the cursor at its end) | the replies, sorted, space-separated
cases=(
  "brix-convert --fu|--furn"
  "brix-convert --li|--list-outputs"
  "brix-convert |HOUSE.3DS chair.3ds face.glb figure.gltf scenes table.obj"
  "brix-convert ch|chair.3ds"
  "brix-convert --joints |JointInfo.txt scenes"
  "brix-convert -o |scenes"
  "brix-convert --output-dir=|scenes"
  "brix-convert --depfile |chair.d scenes"
  "brix-convert --report |chair.json scenes"
  "brix-convert --soul |"
  "brix-convert --furn -o scenes |HOUSE.3DS chair.3ds face.glb figure.gltf scenes table.obj"
  "brix-inspect --d|--dump"
  "brix-inspect |back.SRF chair.Furn figure.UNI house.bldg scenes"
  "brix-inspect --png |picture.png scenes"
  "brix-inspect --png out.png --size 11|1100x600"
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
