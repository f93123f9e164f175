#!/usr/bin/env bash
# The Windows build, from Linux: cross-built with MinGW-w64 (with its tests
# and packages), its unit, run and dialog tests run with ctest under Wine
# (on a display of Xvfb's, for the dialogs of brix.exe), every
# example converted as the Linux build in build/ converts it, and the
# installer installed and used. Run from the top of the source tree after
# the Linux build (test.sh runs it as a stage of its own). Wine's prefix
# lives in build-windows/wine; its server is stopped at the end.
#   tests/windows/check.sh [build|test]
# "build" only builds (the Linux build need not be there yet), "test" only
# tests what an earlier "build" made; without either, both.
set -euo pipefail
cd "$(dirname "$0")/../.."

. tools/need-packages.sh
need_packages wine wine64 xvfb xauth

part=${1:-all}
case $part in
  all|build|test) ;;
  *) echo "check.sh: unknown part $part (build or test)" >&2; exit 2 ;;
esac
[ "$part" = build ] || [ -x build/brix-convert ] ||
  { echo "check.sh: build/brix-convert is missing: build for Linux first" >&2; exit 2; }
jobs=${BRIX_JOBS:-$(nproc 2>/dev/null || echo 2)}

# Every program of the stage runs in one prefix, the build's test discovery
# too. No Mono or Gecko: console programs need neither.
mkdir -p build-windows
export WINEPREFIX=$PWD/build-windows/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
trap 'wineserver -k 2>/dev/null || true' EXIT
[ -f "$WINEPREFIX/system.reg" ] || wineboot -i >/dev/null 2>&1

[ "$part" = test ] || BRIX_JOBS=$jobs tools/windows-build.sh --tests --package
[ "$part" != build ] || exit 0
# A test whose program Wine failed to start (it happens, rarely, with
# several starting at once) gets a second try; a failure of its own fails
# twice.
# xvfb-run stops its Xvfb when ctest ends; the Wine server that talked to it
# goes too.
(cd build-windows && xvfb-run -a -s "-screen 0 1024x768x24" \
   ctest --output-on-failure -j "$jobs" --repeat until-pass:2)
wineserver -k 2>/dev/null || true
tests/windows/examples_check.sh build build-windows
tests/windows/installer_check.sh build build-windows
