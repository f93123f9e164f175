#!/usr/bin/env bash
# brix-convert's --depfile read by real Ninja (with and without its deps log)
# and GNU Make, on paths with spaces, "$", "#", ":" and backslashes, for a
# Muscle Mode run whose prerequisites are a directory tree; a path that
# the two would read back differently fails the depfile instead; and a Make
# rule whose target is a stamp file (--depfile-target) rebuilt when the
# glTF scene's buffer changes:
#   depfile_tools_test.sh BRIX_CONVERT EXAMPLES_DIR
set -euo pipefail
tool=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
examples=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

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
          if grep -qE "Nothing to be done|is up to date" "$log"; then got=nothing; else got=ran; fi ;;
  esac
  echo "$(basename "$(pwd)"): $step: $got"
  [ "$got" = "$expect" ] || { cat "$log"; fail "$(basename "$(pwd)"): $step: $got, expected $expect"; }
}

# steps TOOL: the same sequence for each reader of the depfile.
steps() {
  local what=$1
  run "$what" "first build" ran
  [ -f "$out/face.SRF" ] || fail "no face.SRF"
  # Ninja's deps log takes the depfile in and removes it: what it read is
  # there, one path a line.
  # (Read whole first: grep -q would stop at its match, and ninja's next
  # write would fail the pipe.)
  if [ ! -f out.d ]; then
    local deps
    deps=$(ninja -t deps)
    grep -qxF "    $scenes/poses" <<<"$deps" || fail "the dependencies lack the pose directory '$scenes/poses': $deps"
  fi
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

# round_trip: the whole sequence for Ninja with and without its deps log
# and for Make, the scenes in "$scenes".
round_trip() {
  # The scene path in a command of build.ninja or a Makefile: "$" doubled.
  local command="'$tool' --muscle -o 'o d:#\$\$ e' --depfile out.d '${scenes//\$/\$\$}/face.3ds' >/dev/null"
  local deps
  for deps in gcc none; do
    setup "$case-ninja-deps-$deps"
    {
      echo "rule convert"
      echo "  command = $command"
      echo "  depfile = out.d"
      [ "$deps" = gcc ] && echo "  deps = gcc"
      echo 'build o$ d$:#$$$ e/face.SRF: convert'
    } >build.ninja
    steps ninja
  done

  setup "$case-make"
  {
    echo 'all: o\ d\:\#$$\ e/face.SRF'
    echo 'o\ d\:\#$$\ e/face.SRF:'
    printf '\t%s\n' "$command"
    echo '-include out.d'
  } >Makefile
  steps make
}

# refused: the depfile is not written, the command fails and says why.
refused() {
  setup "$case-refused"
  local status=0
  "$tool" --muscle -o "$out" --depfile out.d "$scenes/face.3ds" >/dev/null 2>err.txt || status=$?
  [ "$status" = 1 ] || fail "'$scenes': exit status $status, expected 1"
  [ ! -e out.d ] || fail "'$scenes': a depfile was written: $(cat out.d)"
  grep -qF "cannot write the depfile 'out.d'" err.txt || fail "'$scenes': $(cat err.txt)"
  echo "$case: refused"
}

# The scenes' folder of each case, as the shell and the file system see it.
case=1; scenes='sc $x #y:z~\a/fa ce#1'; round_trip
case=2; scenes='b\ s/t\\ u\v'; round_trip      # backslashes before a space
case=3; scenes='h\#1/x'; refused                  # ... before "#",
case=4; scenes='c\:1/x'; refused                  # ":"
case=5; scenes='d\$1/x'; refused                  # and "$"

# stamp: the rule's target is a stamp file, named by --depfile-target; a
# change to the buffer the scene refers to makes it run again.
stamp() {
  mkdir -p "$work/stamp/scene dir" "$work/stamp/out"
  cp "$examples/chair/chair.gltf" "$examples/chair/chair.bin" "$work/stamp/scene dir/"
  cd "$work/stamp"
  {
    echo 'converted.stamp:'
    printf '\t%s\n' "'$tool' --furn -o out --depfile out.d --depfile-target converted.stamp 'scene dir/chair.gltf' >/dev/null"
    printf '\ttouch converted.stamp\n'
    echo '-include out.d'
  } >Makefile
  run make "first build" ran
  [ -f out/chair.Furn ] || fail "stamp: no chair.Furn"
  [ "$(head -n 1 out.d)" = 'converted.stamp: \' ] || fail "stamp: the depfile's target: $(head -n 1 out.d)"
  run make "second build" nothing
  touch "scene dir/chair.bin"
  run make "touch the buffer" ran
  run make "again" nothing
}
stamp
