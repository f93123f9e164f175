#!/usr/bin/env bash
# The manual pages made at build time: each renders with `man --warnings`
# without a warning, and names every option of its program's --help (asked
# without a display, as the build asks it).
# Usage: man_pages_test.sh MANDIR PROGRAM...
set -euo pipefail
mandir=$1
shift
unset DISPLAY WAYLAND_DISPLAY
failed=0
for program in "$@"; do
  name=$(basename "$program")
  page=$mandir/$name.1
  if ! text=$(MANWIDTH=80 man --warnings -l "$page" 2>"$page.warnings"); then
    echo "FAIL: man -l $page exits with an error" >&2
    failed=1
  fi
  if [ -s "$page.warnings" ]; then
    echo "FAIL: $page has warnings:" >&2
    cat "$page.warnings" >&2
    failed=1
  fi
  # The page's own NAME and sections.
  for heading in NAME SYNOPSIS OPTIONS "EXIT STATUS" EXAMPLES "SEE ALSO"; do
    grep -qx "$heading" <<<"$text" || { echo "FAIL: $page has no $heading section" >&2; failed=1; }
  done
  # Every long option of the help, in the page (man hyphenates nothing in
  # an option's tag, but may break a long one in the text: unwrap first).
  flat=$(tr -d '\n' <<<"$text" | tr -s ' ')
  for option in $("$program" --help | grep -o -- '--[a-z][a-z-]*' | sort -u); do
    grep -qF -- "$option" <<<"$flat" || { echo "FAIL: $page lacks $option" >&2; failed=1; }
  done
  # The version in the footer is the program's.
  version=$("$program" --version)
  grep -qF "$version" <<<"$text" || { echo "FAIL: $page does not say '$version'" >&2; failed=1; }
done
exit $failed
