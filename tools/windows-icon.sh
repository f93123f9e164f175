#!/usr/bin/env bash
# Makes packaging/brix.ico, the icon of brix.exe, from the icon the Linux
# build draws (build/app/qt/brix_icon_png, the code of the Qt window's
# icon): 16, 24, 32, 48 and 256 pixels, each a PNG inside the .ico. Run from
# the top of the source tree after the Linux build; the .ico is committed,
# so that the Windows build needs no Qt.
set -euo pipefail
cd "$(dirname "$0")/.."
draw=${1:-build/app/qt/brix_icon_png}
[ -x "$draw" ] || { echo "windows-icon.sh: $draw is missing: build for Linux first" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sizes="16 24 32 48 256"
for size in $sizes; do "$draw" "$work/$size.png" "$size"; done
python3 - "$work" packaging/brix.ico $sizes <<'PY'
import struct, sys
work, out, sizes = sys.argv[1], sys.argv[2], [int(s) for s in sys.argv[3:]]
images = [open(f"{work}/{s}.png", "rb").read() for s in sizes]
header = struct.pack("<HHH", 0, 1, len(images))
offset = len(header) + 16 * len(images)
entries = b""
for size, data in zip(sizes, images):
    side = 0 if size >= 256 else size
    entries += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(data), offset)
    offset += len(data)
with open(out, "wb") as f:
    f.write(header + entries + b"".join(images))
PY
echo "packaging/brix.ico: $sizes pixels"
