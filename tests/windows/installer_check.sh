#!/usr/bin/env bash
# The NSIS installer of a Windows build installs silently under Wine, puts
# brix.exe (the dialog) on the start menu, and the installed
# brix-convert.exe converts the chair example as the Linux build does.
#   tests/windows/installer_check.sh LINUX_BUILD WINDOWS_BUILD
# Run from the top of the source tree, with WINEPREFIX set up.
set -euo pipefail
linux=$(cd "$1" && pwd)/brix-convert
installer=$(ls "$2"/Brix-*-win64.exe)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

wine "$installer" /S
installed="${WINEPREFIX:-$HOME/.wine}/drive_c/Program Files/Brix/bin/brix-convert.exe"
[ -f "$installed" ] || { echo "FAILED: the installer put no brix-convert.exe at $installed" >&2; exit 1; }
dialog=$(dirname "$installed")/brix.exe
[ -f "$dialog" ] || { echo "FAILED: the installer put no brix.exe at $dialog" >&2; exit 1; }
# The shortcut is the only file of the start menu that names brix.exe.
programs="${WINEPREFIX:-$HOME/.wine}/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs"
if ! grep -rlaq "brix.exe" "$programs" 2>/dev/null; then
  echo "FAILED: the installer made no start-menu entry for brix.exe below $programs" >&2
  exit 1
fi

mkdir -p "$work/linux" "$work/windows"
"$linux" --furn -o "$work/linux" examples/chair/chair.3ds >/dev/null
wine "$installed" --furn -o "$work/windows" examples/chair/chair.3ds >/dev/null
if ! diff -r "$work/linux" "$work/windows"; then
  echo "FAILED: the installed brix-convert.exe writes other files than the Linux build" >&2
  exit 1
fi
echo "ok: installed in $(dirname "$installed") with a start-menu entry for brix.exe, $(ls "$work/windows" | wc -l) files as on Linux"
