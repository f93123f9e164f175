#!/usr/bin/env bash
# brix-convert's --depfile read by real Ninja (with and without its deps log)
# and GNU Make, on paths with spaces, "$", "#" and ":", for a Muscle Mode run
# whose prerequisites are a directory tree:
#   depfile_tools_test.sh BRIX_CONVERT EXAMPLES_DIR
set -euo pipefail
tool=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
examples=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

scenes='sc $x #y:z~\a/fa ce#1'   # as the shell and the depfile see it
out='o d:#$ e'

# run TOOL STEP EXPECT: builds in the current directory; EXPECT is "ran" or
# "nothing".
run() {
  local what=$1 step=$2 expect=$3 log got
  log=$(pwd)/build.log
  case $what in
    ninja) ninja >"$log" 2>&1 || { cat "$log"; fail "$what: $step"; }
           if grep -q "no work to do" "$log"; then got=nothing; else got=ran; fi ;;
    make) make >"$log" 2>&1 || { cat "$log"; fail "$what: $step"; }
          if grep -q "Nothing to be done" "$log"; then got=nothing; else got=ran; fi ;;
  esac
  echo "$(basename "$(pwd)"): $step: $got"
  [ "$got" = "$expect" ] || { cat "$log"; fail "$(basename "$(pwd)"): $step: $got, expected $expect"; }
}

# steps TOOL: the same sequence for each reader of the depfile.
steps() {
  local what=$1
  run "$what" "first build" ran
  [ -f "$out/face.SRF" ] || fail "no face.SRF"
  # Ninja's deps log takes the depfile in and removes it.
  local deps
  if [ -f out.d ]; then deps=$(cat out.d); else deps=$(ninja -t deps); fi
  case $deps in
    *'fa\ ce\#1/poses '*|*'fa ce#1/poses'$'\n'*) ;;
    *) fail "the dependencies lack the pose directory: $deps" ;;
  esac
  run "$what" "second build" nothing
  touch "$scenes/poses/frown.3ds"
  run "$what" "touch a pose" ran
  run "$what" "again" nothing
  cp "$scenes/smile.3ds" "$scenes/poses/a b\$c.3ds"
  run "$what" "add a pose" ran
  run "$what" "again" nothing
  rm "$scenes/poses/a b\$c.3ds"
  run "$what" "remove a pose" ran
  run "$what" "again" nothing
}

setup() {
  mkdir -p "$work/$1/$scenes" "$work/$1/$out"
  cp -r "$examples/face/." "$work/$1/$scenes/"
  cd "$work/$1"
}

command="'$tool' --muscle -o 'o d:#\$\$ e' --depfile out.d 'sc \$\$x #y:z~\\a/fa ce#1/face.3ds' >/dev/null"

for deps in gcc none; do
  setup "ninja-deps-$deps"
  {
    echo "rule convert"
    echo "  command = $command"
    echo "  depfile = out.d"
    [ "$deps" = gcc ] && echo "  deps = gcc"
    echo 'build o$ d$:#$$$ e/face.SRF: convert'
  } >build.ninja
  steps ninja
done

setup make
{
  echo 'all: o\ d\:\#$$\ e/face.SRF'
  echo 'o\ d\:\#$$\ e/face.SRF:'
  printf '\t%s\n' "$command"
  echo '-include out.d'
} >Makefile
steps make
