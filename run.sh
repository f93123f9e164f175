#!/usr/bin/env bash
# Builds Brix and starts the dialog. Installs the Debian packages it needs
# when run as root; otherwise prints the install line and stops.
set -euo pipefail
cd "$(dirname "$0")"

packages=(cmake g++ make lib3ds-dev libcli11-dev qt6-base-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
  else
    echo "Brix needs these Debian packages. Install them with:" >&2
    echo "  sudo apt-get install ${missing[*]}" >&2
    exit 1
  fi
fi

cmake -S . -B build -DBRIX_GUI=ON -DBRIX_TESTS=OFF -DBRIX_BENCH=OFF
cmake --build build -j "$(nproc 2>/dev/null || echo 2)"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Built build/brix; start it from a desktop session (no display here)." >&2
  exit 1
fi
exec build/brix
