# Sourced by test.sh: stages that run side by side, each with its own log.
#   stage NAME COMMAND...   starts COMMAND in the background, its output in
#                           $stage_logs/NAME.log
#   one_build COMMAND...    (inside a stage) runs COMMAND while no other
#                           stage builds: builds use every processor, one at
#                           a time, while the tests of the stages run beside
#   await_stages            waits for every stage, says how each ended and
#                           shows the log of each that failed; fails if any did
stage_logs=${stage_logs:-build/test-logs}
mkdir -p "$stage_logs"
stage_logs=$(cd "$stage_logs" && pwd)
declare -A stage_of=() stage_started=()
stage_count=0

stage() {
  local name=$1
  shift
  echo "== $name: started, its log is $stage_logs/$name.log"
  ( set -euo pipefail; "$@" ) >"$stage_logs/$name.log" 2>&1 </dev/null &
  stage_of[$!]=$name
  stage_started[$name]=$SECONDS
  stage_count=$((stage_count + 1))
}

one_build() {
  flock "$stage_logs/.build.lock" "$@"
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
