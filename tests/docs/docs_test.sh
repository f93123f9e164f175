#!/usr/bin/env bash
# The pages say what the programs do: README.md and docs/*.md checked
# against the build.
#
# - Every shell block runs, from a folder laid out as the top of the source
#   tree (examples/ and docs/ copied, build/ the build's files): README.md
#   first, then each page of docs/ in a copy of the folder README.md left. A ```sh block must
#   exit with 0; in a ```console block each "$ " line is a command (a line
#   ending in "\" goes on in the next) and the lines below it are what it
#   prints, stdout and stderr together, where a line "..." stands for any
#   number of lines. A block preceded by "<!-- not run: REASON -->" is
#   left out, but the scripts of the source tree it runs must exist. Every block says its language, and a "text" block holds no
#   command.
# - Every relative link and picture names a file or folder that exists, and
#   a "#part" of a link a heading of the page it leads to; every page of
#   docs/ is linked from another.
# - Every table preceded by "<!-- the options of PROGRAM --help -->" in
#   docs/command-line.md names the options PROGRAM's --help names, no more
#   and no fewer, each with its value; where the table has a "default"
#   column, it gives the default the help gives.
#
# Usage: docs_test.sh SOURCE_DIR BUILD_DIR
#   the programs are BUILD_DIR/brix-convert, BUILD_DIR/brix-inspect and,
#   where it is built, BUILD_DIR/brix.
set -uo pipefail
source=$(cd "$1" && pwd) build=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Each failure is a line of this file, so that subshells count too.
fail_file=$work/failures
fail() { echo "FAIL: $*" >&2; echo x >>"$fail_file"; }

pages=("$source/README.md" "$source"/docs/*.md)
page_name() { echo "${1#"$source"/}"; }

# The programs under their own names too, as once installed.
mkdir -p "$work/bin"
for program in brix-convert brix-inspect brix; do
  [ -x "$build/$program" ] && ln -s "$build/$program" "$work/bin/$program"
done
export PATH="$work/bin:$PATH" QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8
# Nothing a page runs reads or writes the user's settings.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"
mkdir -p "$HOME"

# Fences as CommonMark has them: three or more backquotes open a block,
# which only as many or more with nothing after them close. fence() keeps
# "inside" and "opened" (the opening line's info, its indentation "indent").
fences='
  function fence(line,   ticks) {
    if (!match(line, /^ *```+/)) return 0
    ticks = line; sub(/^ */, "", ticks); indent = length(line) - length(ticks)
    match(ticks, /^`+/); n = RLENGTH
    if (!inside) { inside = 1; width = n; info = substr(ticks, n + 1); sub(/^[ \t]+/, "", info); sub(/[ \t]+$/, "", info); return 1 }
    if (n >= width && substr(ticks, n + 1) ~ /^[ \t]*$/) { inside = 0; return 1 }
    return 0
  }
'

# Splits a page into its fenced blocks: writes BLOCKS/N.sh or N.console with
# a block's lines (the fence's indentation taken off) and prints one line per
# block, "KIND LINE N" (KIND: sh, console, skipped), or "error LINE WHAT".
split_blocks() {
  awk -v out="$2" "$fences"'
    BEGIN { known = " sh console text make cmake python json " }
    !inside && fence($0) {
      start = NR; count++; language = info; margin = indent
      if (language == "") print "error", NR, "a block without its language"
      else if (index(known, " " language " ") == 0) print "error", NR, "a block in \"" language "\", which is none of" known
      skip = marked; first = 1
      if (marked && language != "sh" && language != "console")
        print "error", NR, "a \"not run\" mark before a block that is no shell block"
      if (language == "sh" || language == "console") {
        file = out "/" count "." language
        printf "" > file
      } else file = ""
      next
    }
    inside && fence($0) {
      if (file != "") { close(file); print (skip ? "skipped" : language), start, count "." language }
      next
    }
    inside {
      line = $0
      for (i = 0; i < margin && substr(line, 1, 1) == " "; i++) line = substr(line, 2)
      if (first && language == "text" && (line ~ /^\$ / || line ~ /^build\//))
        print "error", NR, "a command in a text block: make it sh or console"
      first = 0
      if (file != "") print line >> file
      next
    }
    /^<!-- not run: .+ -->$/ { marked = 1; next }
    /[^ \t]/ { marked = 0 }
    END { if (inside) print "error", start, "a block that is not closed" }
  ' "$1"
}

# Compares what a command printed (file 2) with what the page shows (file
# 1): line for line, a line "..." standing for any number of lines.
matches() {
  awk '
    NR == FNR { want[++w] = $0; next }
    { got[++g] = $0 }
    function match_from(i, j,   k) {
      if (i > w) return j > g
      if (want[i] == "...") {
        for (k = j; k <= g + 1; k++) if (match_from(i + 1, k)) return 1
        return 0
      }
      return j <= g && got[j] == want[i] && match_from(i + 1, j + 1)
    }
    END { exit !match_from(1, 1) }
  ' "$1" "$2"
}

run_sh() { # PAGE LINE FILE
  local status=0
  timeout 60 bash -eo pipefail "$3" >"$work/output" 2>&1 || status=$?
  if [ "$status" -ne 0 ]; then
    fail "$1:$2: the block exits with $status (it runs the commands below):"
    sed 's/^/    /' "$3" >&2
    echo "  and prints:" >&2
    sed 's/^/    /' "$work/output" >&2
  fi
}

run_console() { # PAGE LINE FILE
  local parts=$work/parts
  rm -rf "$parts" && mkdir "$parts"
  # Each command with its shown output: parts/N.cmd and parts/N.out.
  awk -v out="$parts" '
    /^\$ / && !more { n++; cmd = out "/" n ".cmd"; printf "" > (out "/" n ".out")
                      line = substr($0, 3); print line > cmd; more = (line ~ /\\$/); next }
    more { print > cmd; more = ($0 ~ /\\$/); next }
    n == 0 { print "a console block starts with a line that is no \"$ \" command" > "/dev/stderr"; exit 1 }
    { print >> (out "/" n ".out") }
  ' "$3" || { fail "$1:$2: a console block starts with its output"; return; }
  local n=1
  while [ -f "$parts/$n.cmd" ]; do
    timeout 60 bash "$parts/$n.cmd" >"$work/output" 2>&1
    if ! matches "$parts/$n.out" "$work/output"; then
      fail "$1:$2: \$ $(head -n 1 "$parts/$n.cmd") prints another text; the page shows:"
      sed 's/^/    /' "$parts/$n.out" >&2
      echo "  and the command prints:" >&2
      sed 's/^/    /' "$work/output" >&2
    fi
    commands_compared=$((commands_compared + 1))
    n=$((n + 1))
  done
}

# The folder every page starts from: the examples, and build/ holding
# links to what the build holds, so that what a page writes there stays in
# the folder.
start=$work/start
mkdir -p "$start/build"
cp -R "$source/examples" "$source/docs" "$start/"
for entry in "$build"/*; do ln -s "$entry" "$start/build/"; done

# A block that is not run still names scripts of the source tree that
# exist: the first word of each command (after any VAR=value) that is a
# relative path outside build/.
scripts_exist() { # PAGE LINE FILE
  local command word
  while read -r command; do
    [[ "$3" == *.console && "$command" != '$ '* ]] && continue
    command=${command#'$ '}
    for word in $command; do
      [[ "$word" == [A-Z_]*=* ]] || break
    done
    word=${word#(}
    [[ "$word" == */* && "$word" != build/* && "$word" != /* ]] || continue
    [ -x "$source/$word" ] || fail "$1:$2: '$word' is no program of the source tree"
  done <"$3"
}

blocks_run=0 blocks_skipped=0 commands_compared=0
run_page() { # PAGE FOLDER
  local page=$1 name blocks=$work/blocks kind line file
  name=$(page_name "$page")
  rm -rf "$blocks" && mkdir "$blocks"
  split_blocks "$page" "$blocks" >"$work/manifest"
  while read -r kind line file; do
    case $kind in
      error) fail "$name:$line: $file" ;;
      skipped) blocks_skipped=$((blocks_skipped + 1)); scripts_exist "$name" "$line" "$blocks/$file" ;;
      sh) (cd "$2" && run_sh "$name" "$line" "$blocks/$file"); blocks_run=$((blocks_run + 1)) ;;
      console) pushd "$2" >/dev/null; run_console "$name" "$line" "$blocks/$file"; popd >/dev/null
               blocks_run=$((blocks_run + 1)) ;;
    esac
  done <"$work/manifest"
}
cp -a "$start" "$work/README"
run_page "$source/README.md" "$work/README"
for page in "$source"/docs/*.md; do
  folder=$work/page
  rm -rf "$folder" && cp -a "$work/README" "$folder"
  run_page "$page" "$folder"
done

# Headings as GitHub makes them into "#part"s: lower case, no punctuation
# but "-" and "_", each space a "-".
anchors() {
  awk "$fences"'
    fence($0) { next }
    !inside && /^#+ / {
      s = $0; sub(/^#+ +/, "", s); s = tolower(s)
      gsub(/[^a-z0-9 _-]/, "", s); gsub(/ /, "-", s); print s
    }
  ' "$1"
}

# Every relative link and picture: "LINE TARGET" outside blocks and code.
links() {
  awk "$fences"'
    fence($0) || inside { next }
    {
      s = $0; gsub(/`[^`]*`/, "", s)
      while (match(s, /\]\([^) ]+\)/)) {
        target = substr(s, RSTART + 2, RLENGTH - 3); s = substr(s, RSTART + RLENGTH)
        if (target !~ /^[a-z]+:/) print NR, target
      }
    }
  ' "$1"
}

links_checked=0
for page in "${pages[@]}"; do
  name=$(page_name "$page")
  folder=$(dirname "$page")
  while read -r line target; do
    links_checked=$((links_checked + 1))
    path=${target%%#*}
    part=
    [[ "$target" == *"#"* ]] && part=${target#*#}
    leads_to=$page
    if [ -n "$path" ]; then
      leads_to=$folder/$path
      [ -e "$leads_to" ] || { fail "$name:$line: '$target' leads to no file"; continue; }
      [ "$leads_to" -ef "$page" ] || realpath "$leads_to" >>"$work/linked"
    fi
    if [ -n "$part" ] && ! anchors "$leads_to" | grep -qxF -- "$part"; then
      fail "$name:$line: '$target': $(page_name "$leads_to") has no heading '#$part'"
    fi
  done < <(links "$page")
done
# A page that no other page links to is one no reader finds.
for page in "$source"/docs/*.md; do
  grep -qxF "$(realpath "$page")" "$work/linked" 2>/dev/null || fail "$(page_name "$page"): no other page links to it"
done

# The options of a --help: "FLAGS VALUE" a line (flags joined by ","), then
# a tab and the default the help gives, if any.
help_options() {
  "$1" --help | awk '
    function flush() { if (flags != "") { d = ""
        if (match(text, /\(default: [^)]*\)/)) d = substr(text, RSTART + 10, RLENGTH - 11)
        print flags "\t" d } flags = "" }
    /^  ?-/ {
      flush(); s = $0; sub(/^ +/, "", s)
      split(s, halves, /  +/); flags = halves[1]; gsub(/, /, ",", flags)
      text = substr(s, length(halves[1]) + 1); next
    }
    /^   +[^ ]/ && flags != "" { s = $0; sub(/^ +/, " ", s); text = text s; next }
    { flush() }
    END { flush() }
  ' | sed 's/  */ /g' | LC_ALL=C sort
}

# The options of the table after "<!-- the options of PROGRAM --help -->":
# the same form, each backquoted span of the first cell one option.
table_options() {
  awk -v program="$2" '
    $0 == "<!-- the options of " program " --help -->" { want = 1; next }
    want && /^\|/ {
      row++
      n = split($0, cells, /\|/)
      if (row == 1) { for (i = 2; i < n; i++) { c = cells[i]; gsub(/ /, "", c); if (c == "default") column = i } ; next }
      if (row == 2) next
      first = cells[2]; d = ""
      if (column) { d = cells[column]; gsub(/`/, "", d); sub(/^ +/, "", d); sub(/ +$/, "", d) }
      while (match(first, /`[^`]*`/)) {
        option = substr(first, RSTART + 1, RLENGTH - 2); first = substr(first, RSTART + RLENGTH)
        gsub(/, /, ",", option)
        print option "\t" (column ? d : "-")
      }
      next
    }
    want && row { exit }
  ' "$1" | LC_ALL=C sort
}

tables_checked=0
options_page=$source/docs/command-line.md
for program in brix-convert brix-inspect brix; do
  grep -qxF "<!-- the options of $program --help -->" "$options_page" ||
    { fail "docs/command-line.md: no table of the options of $program"; continue; }
  [ -x "$build/$program" ] || { echo "($program is not built: its table is not compared)"; continue; }
  tables_checked=$((tables_checked + 1))
  help_options "$build/$program" >"$work/help"
  table_options "$options_page" "$program" >"$work/table"
  # A table without a default column compares the options alone.
  if grep -q $'\t-$' "$work/table"; then
    cut -f 1 "$work/help" >"$work/help.1" && mv "$work/help.1" "$work/help"
    cut -f 1 "$work/table" >"$work/table.1" && mv "$work/table.1" "$work/table"
  else
    # Where the help gives no default, the table may say what is meant.
    awk -F '\t' 'NR == FNR { if ($2 == "") free[$1] = 1; next } ($1 in free) { $2 = "" } { print $1 "\t" $2 }' \
      "$work/help" "$work/table" >"$work/table.1" && mv "$work/table.1" "$work/table"
  fi
  if ! diff -u --label "$program --help" --label "docs/command-line.md" "$work/help" "$work/table" >"$work/diff"; then
    fail "docs/command-line.md: the table of $program's options differs from its --help (option, tab, default):"
    sed 's/^/    /' "$work/diff" >&2
  fi
done

failed=0
[ -f "$fail_file" ] && failed=$(wc -l <"$fail_file")
echo "${#pages[@]} pages: $blocks_run shell blocks run ($commands_compared commands' output compared)," \
     "$blocks_skipped marked not run, $links_checked links and pictures, $tables_checked option tables"
[ "$failed" -eq 0 ] || { echo "$failed failures" >&2; exit 1; }
