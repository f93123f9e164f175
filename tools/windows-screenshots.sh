#!/usr/bin/env bash
# Pictures of the native dialogs of brix.exe for the documentation, as PNG
# files in the folder given (default: docs/): brix-windows.png (the main
# dialog after a run), brix-windows-about.png, brix-windows-joint-info.png,
# brix-windows-preview.png (the preview window with the figure example) and
# brix-windows-preview-assembled.png (its UNI assembled). Cross-builds the
# picture program with the Windows tests (tools/windows-build.sh --tests)
# and runs it under Wine in a virtual desktop on a display of xvfb-run's, in
# a Wine prefix of its own (build-windows/wine-screenshots) whose server is
# stopped at the end.
set -euo pipefail
cd "$(dirname "$0")/.."

. tools/need-packages.sh
need_packages wine wine64 xvfb xauth

out=$(mkdir -p "${1:-docs}" && cd "${1:-docs}" && pwd)
tools/windows-build.sh --tests >/dev/null

export WINEPREFIX=$PWD/build-windows/wine-screenshots WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
trap 'wineserver -k 2>/dev/null || true' EXIT
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  wineboot -i >/dev/null 2>&1
  # Every window inside one virtual desktop, as on a Windows screen.
  wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
  wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f >/dev/null 2>&1
  wineserver -w
fi
# The folder as Wine's drive Z: names it. (Not by winepath: a Wine server
# started outside xvfb-run would have no display for the windows.)
windows_out="Z:${out//\//\\}"
xvfb-run -a -s "-screen 0 1280x1024x24" \
  wine build-windows/tests/win32/brix_win32_screenshots.exe "$windows_out"

# The program stores its pictures uncompressed: deflated here.
python3 - "$out"/brix-windows.png "$out"/brix-windows-about.png "$out"/brix-windows-joint-info.png \
  "$out"/brix-windows-preview.png "$out"/brix-windows-preview-assembled.png <<'PY'
import struct, sys, zlib
for path in sys.argv[1:]:
    data = open(path, "rb").read()
    chunks, at = [], 8
    while at < len(data):
        size, kind = struct.unpack(">I4s", data[at:at + 8])
        chunks.append((kind, data[at + 8:at + 8 + size]))
        at += 12 + size
    raw = zlib.decompress(b"".join(body for kind, body in chunks if kind == b"IDAT"))
    out = data[:8]
    for kind, body in chunks:
        if kind == b"IDAT":
            continue
        if kind == b"IEND":
            packed = zlib.compress(raw, 9)
            out += struct.pack(">I", len(packed)) + b"IDAT" + packed + struct.pack(">I", zlib.crc32(b"IDAT" + packed))
        out += struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    open(path, "wb").write(out)
    print(f"{path}: {len(out)} bytes")
PY
