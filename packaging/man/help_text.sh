#!/bin/sh
# What help2man reads of PROGRAM: its --version as it is, and its --help up
# to the exit status, which the manual page has in a section of its own
# with the examples (the .h2m file beside this one). Run without a display:
# no program opens a window for these.
set -eu
program=$1
shift
unset DISPLAY WAYLAND_DISPLAY
if [ "${1:-}" = --help ]; then
  help=$("$program" --help)
  printf '%s\n' "$help" | sed '/^Exit status:/,$d'
else
  exec "$program" "$@"
fi
