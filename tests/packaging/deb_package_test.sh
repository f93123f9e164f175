#!/usr/bin/env bash
# The Debian package as a user installs it, on this machine:
#   deb_package_test.sh BUILD_DIR SOURCE_DIR
# cpack -G DEB gives brix_<version>_amd64.deb with Depends from the shared
# libraries; apt-get installs it; the installed brix-convert converts the
# examples and a Collada triangle (through the FBX and Collada reader in
# /usr/libexec/brix) to the bytes of the build's own; the manual pages, the
# completion, the metainfo and the CMake package are where their readers
# look; apt-get removes it again. Needs root, and leaves alone a brix that
# was installed before.
set -euo pipefail
export LC_ALL=C DEBIAN_FRONTEND=noninteractive
build_dir=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)
if [ "$(id -u)" -ne 0 ]; then
  echo "SKIP: installing a package needs root"
  exit 77
fi
if dpkg-query -W -f='${Status}' brix 2>/dev/null | grep -q 'install ok installed'; then
  echo "SKIP: a brix package is installed already; it is left as it is"
  exit 77
fi
work=$(mktemp -d)
installed=
apt() { apt-get -o DPkg::Lock::Timeout=600 -qq "$@"; }
cleanup() {
  [ -n "$installed" ] && apt remove -y brix >/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build_dir/CPackConfig.cmake")
cpack --config "$build_dir/CPackConfig.cmake" -G DEB -B "$work/package" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack -G DEB"; }
deb=$work/package/brix_${version}_amd64.deb
[ -f "$deb" ] || { ls "$work/package"; fail "no brix_${version}_amd64.deb"; }
# Packed again later, from files touched since, it is the same bytes.
sleep 1
touch "$build_dir/brix-convert"
cpack --config "$build_dir/CPackConfig.cmake" -G DEB -B "$work/again" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack -G DEB again"; }
cmp "$deb" "$work/again/$(basename "$deb")" || fail "two packings of one build differ"
echo "package: packed twice, the same bytes"
[ "$(dpkg-deb -f "$deb" Conflicts)" = brix-tools ] || fail "Conflicts: $(dpkg-deb -f "$deb" Conflicts)"
depends=$(dpkg-deb -f "$deb" Depends)
echo "package: $(basename "$deb"), Depends: $depends"
for library in libc6 libstdc++6 libqt6widgets6 libssl3; do
  grep -q "\b$library\b" <<<"$depends" || fail "Depends lacks $library"
done

installed=yes
apt install -y "$deb" >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "apt-get install"; }
for file in /usr/bin/brix /usr/bin/brix-convert /usr/bin/brix-inspect /usr/libexec/brix/brix-assimp-reader \
            /usr/lib/cmake/Brix/BrixConfig.cmake \
            /usr/share/applications/brix.desktop /usr/share/icons/hicolor/256x256/apps/brix.png \
            /usr/share/metainfo/com.tarvel.brix.metainfo.xml /usr/share/bash-completion/completions/brix-convert \
            /usr/share/bash-completion/completions/brix-inspect /usr/share/doc/brix/copyright; do
  [ -f "$file" ] || fail "$file is not installed"
done
for page in brix brix-convert brix-inspect; do
  [ "$(man -w "$page")" = "/usr/share/man/man1/$page.1.gz" ] || fail "man does not find $page(1)"
done
env -u DISPLAY -u WAYLAND_DISPLAY /usr/bin/brix --version | grep -qx "brix $version" || fail "brix --version"

# The installed program makes the build's bytes.
cd "$source_dir/examples"
for run in "chair --furn chair/chair.3ds" "house --bldg --soul SoulHouse house/house.3ds" "face --muscle face/face.3ds" \
           "triangle --srf $source_dir/tests/support/triangle.dae"; do
  read -r name options <<<"$run"
  mkdir -p "$work/installed/$name" "$work/built/$name"
  # shellcheck disable=SC2086
  /usr/bin/brix-convert $options -o "$work/installed/$name" >/dev/null || fail "the installed brix-convert $options"
  # shellcheck disable=SC2086
  "$build_dir/brix-convert" $options -o "$work/built/$name" >/dev/null || fail "the build's brix-convert $options"
done
diff -r "$work/built" "$work/installed" || fail "the installed brix-convert writes other bytes"
echo "package: the installed brix-convert writes the build's bytes for the chair, the house, the face and a Collada triangle"

installed=
apt remove -y brix >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "apt-get remove"; }
[ ! -e /usr/bin/brix-convert ] || fail "/usr/bin/brix-convert is left after apt-get remove"
[ ! -e /usr/libexec/brix ] || fail "/usr/libexec/brix is left after apt-get remove"
echo "package: removed again"
