#!/usr/bin/env bash
# A studio's shared cache: Debian's nginx, a WebDAV store on the loopback
# interface, as the HTTP cache of two Bazel builds of //examples:all from two
# copies of the sources, each with its own output base, as on two machines:
#   shared_cache_test.sh BRIX_SOURCE_DIR NGINX [TOOL_CACHE]
# - the second build runs nothing: every action (the compiles of
#   brix-convert and every conversion) is a remote cache hit;
# TOOL_CACHE: a disk cache holding Bazel's build of brix-convert from a
# third copy of the sources (bazel_tool_cache.sh); the shared cache starts
# with its entries, and then the first machine only converts.
# - its files are byte for byte the first's.
# Every Bazel call is in batch mode and nginx is stopped on exit, so nothing
# outlives the test.
set -euo pipefail
export LC_ALL=C
source_dir=$(cd "$1" && pwd)
nginx=$2
tool_cache=${3:-}
work=$(mktemp -d)
nginx_pid=
cleanup() {
  [ -n "$nginx_pid" ] && kill "$nginx_pid" 2>/dev/null && wait "$nginx_pid" 2>/dev/null
  chmod -R u+w "$work" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

# The cache: PUT stores a file under its path (Bazel's /ac/ and /cas/
# keys), GET serves it. One nginx process, as the user running the test,
# with everything it writes in the work directory.
mkdir -p "$work/cache" "$work/nginx"
# The disk cache's ac/XX/KEY and cas/XX/KEY as the HTTP cache's ac/KEY and
# cas/KEY.
if [ -n "$tool_cache" ]; then
  for kind in ac cas; do
    mkdir -p "$work/cache/$kind"
    find "$tool_cache/$kind" -type f -exec cp -t "$work/cache/$kind" {} +
  done
fi
start_nginx() {
  local port=$1
  cat >"$work/nginx/nginx.conf" <<CONF
daemon off;
master_process off;
pid $work/nginx/nginx.pid;
error_log $work/nginx/error.log;
events { worker_connections 64; }
http {
  access_log $work/nginx/access.log;
  client_body_temp_path $work/nginx/body;
  proxy_temp_path $work/nginx/proxy;
  fastcgi_temp_path $work/nginx/fastcgi;
  uwsgi_temp_path $work/nginx/uwsgi;
  scgi_temp_path $work/nginx/scgi;
  server {
    listen 127.0.0.1:$port;
    root $work/cache;
    client_max_body_size 1g;
    location / {
      dav_methods PUT;
      create_full_put_path on;
      dav_access user:rw;
    }
  }
}
CONF
  "$nginx" -p "$work/nginx" -e "$work/nginx/error.log" -c "$work/nginx/nginx.conf" &
  nginx_pid=$!
  # Up once it answers on the port; gone when the port was taken.
  local try
  for try in $(seq 100); do
    if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then return 0; fi
    kill -0 "$nginx_pid" 2>/dev/null || { wait "$nginx_pid" || true; nginx_pid=; return 1; }
    sleep 0.1
  done
  return 1
}
port=
for try in $(seq 20); do
  candidate=$((20000 + RANDOM % 40000))
  if start_nginx "$candidate"; then port=$candidate; break; fi
done
[ -n "$port" ] || { cat "$work/nginx/error.log" >&2; fail "nginx did not start"; }
cache=http://127.0.0.1:$port

# Two machines: two copies of the sources, two output roots.
for machine in one two; do
  mkdir -p "$work/$machine/src"
  for item in WORKSPACE BUILD.bazel .bazelignore bazel platform common formats scene writers muscle app cli examples; do
    cp -r "$source_dir/$item" "$work/$machine/src/"
  done
done
mkdir -p "$work/home"
bazel_on() {
  local machine=$1
  shift
  local command=$1
  shift
  (cd "$work/$machine/src" &&
    HOME=$work/home timeout 600 bazel --batch --output_user_root="$work/$machine/root" --nohome_rc --noworkspace_rc \
      "$command" --symlink_prefix="$work/$machine/bazel-" --jobs=4 --local_cpu_resources=4 "$@")
}

seeded=$(find "$work/cache" -type f | wc -l)
bazel_on one build --remote_cache="$cache" //examples:all >"$work/first.log" 2>&1 ||
  { cat "$work/first.log"; fail "the first build"; }
echo "shared cache: first machine: $(grep -E '^INFO: [0-9]+ processes' "$work/first.log" | head -1)"
stored=$(($(find "$work/cache" -type f | wc -l) - seeded))
[ "$stored" -gt 0 ] || fail "the first build stored nothing in the cache"
echo "shared cache: $stored entries stored"

bazel_on two build --remote_cache="$cache" //examples:all >"$work/second.log" 2>&1 ||
  { cat "$work/second.log"; fail "the second build"; }
summary=$(grep -E '^INFO: [0-9]+ processes' "$work/second.log" | head -1)
echo "shared cache: second machine: $summary"
# "internal" processes are Bazel's own bookkeeping; anything else
# (linux-sandbox, local ...) ran on the second machine.
kinds=$(echo "$summary" | sed -e 's/^INFO: [0-9]* processes: //' -e 's/\.$//' | tr ',' '\n' | sed 's/^ *[0-9]* //' | sort -u)
[ "$kinds" = "$(printf 'internal\nremote cache hit')" ] || fail "the second machine ran actions: $summary"

# Each machine's outputs, through the convenience link of its build (one
# Bazel start fewer than asking `bazel info`).
bin1=$work/one/bazel-bin
bin2=$work/two/bazel-bin
for name in figure chair chair_gltf house face; do
  [ -n "$(ls -A "$bin2/examples/$name")" ] || fail "//examples:$name is empty on the second machine"
done
diff -r "$bin1/examples" "$bin2/examples" || fail "the second machine's files differ from the first's"
echo "shared cache: //examples:all on the second machine is byte for byte the first's"
