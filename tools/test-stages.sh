# Sourced by test.sh: stages that run side by side, each with its own log.
#   stage NAME COMMAND...   starts COMMAND in the background, its output in
#                           $stage_logs/NAME.log
#   build_order NAME...     the stages that build, in the order they build
#   one_build COMMAND...    (inside a stage of build_order) runs COMMAND once
#                           the stage before it in build_order has built:
#                           one build at a time on every processor, while
#                           the tests of the stages that built run beside it
#   await_stages            waits for every stage, says how each ended and
#                           shows the log of each that failed; fails if any did
#   configure DIR ARGS...   configures the build DIR of these sources with
#                           Ninja, or with the generator DIR was made with
stage_logs=${stage_logs:-build/test-logs}
mkdir -p "$stage_logs"
stage_logs=$(cd "$stage_logs" && pwd)
rm -f "$stage_logs"/.built-*
declare -A stage_of=() stage_started=() builds_after=()
stage_count=0
stop_stages() {
  local pid
  for pid in "${!stage_of[@]}"; do kill -TERM -- "-$pid" 2>/dev/null || true; done
}
trap 'stop_stages; exit 130' INT
trap 'stop_stages; exit 143' TERM

build_order() {
  local before=
  for name in "$@"; do
    builds_after[$name]=$before
    before=$name
  done
}

stage() {
  local name=$1
  shift
  echo "== $name: started, its log is $stage_logs/$name.log"
  # However the stage ends, the next build may start. Each stage is a
  # process group of its own (set -m), so that an interrupted run stops them
  # all and nothing else.
  set -m
  ( set -euo pipefail
    stage_name=$name
    trap 'touch "$stage_logs/.built-$stage_name"' EXIT
    "$@" ) >"$stage_logs/$name.log" 2>&1 </dev/null &
  set +m
  stage_of[$!]=$name
  stage_started[$name]=$SECONDS
  stage_count=$((stage_count + 1))
}

one_build() {
  local before=${builds_after[$stage_name]} code=0
  if [ -n "$before" ]; then
    echo "== waiting for the build of $before"
    while [ ! -e "$stage_logs/.built-$before" ]; do sleep 1; done
  fi
  local started=$SECONDS
  "$@" || code=$?
  echo "== built in $((SECONDS - started)) s"
  touch "$stage_logs/.built-$stage_name"
  return "$code"
}

await_stages() {
  local pid code name failed=0
  while [ "$stage_count" -gt 0 ]; do
    code=0
    wait -n -p pid || code=$?
    name=${stage_of[$pid]}
    stage_count=$((stage_count - 1))
    if [ "$code" -eq 0 ]; then
      echo "== $name: passed in $((SECONDS - stage_started[$name])) s"
    else
      echo "== $name: FAILED (exit status $code) after $((SECONDS - stage_started[$name])) s; its log:"
      cat "$stage_logs/$name.log"
      echo "== end of the log of $name"
      failed=1
    fi
  done
  return "$failed"
}

configure() {
  local dir=$1
  shift
  local generator=(-G Ninja)
  [ -f "$dir/CMakeCache.txt" ] && generator=()
  cmake -S . -B "$dir" "${generator[@]}" "$@"
}
