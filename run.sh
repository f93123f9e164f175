#!/usr/bin/env bash
# Builds Brix and starts the dialog. Installs the Debian packages it needs
# when run as root; otherwise prints the install line and stops.
set -euo pipefail
cd "$(dirname "$0")"

. tools/need-packages.sh
need_packages cmake g++ make libtinygltf-dev libtinyobjloader-dev libdraco-dev libmeshoptimizer-dev libassimp-dev libcli11-dev nlohmann-json3-dev \
              libssl-dev qt6-base-dev libstb-dev fonts-dejavu-core

cmake -S . -B build -DBRIX_GUI=ON -DBRIX_TESTS=OFF -DBRIX_BENCH=OFF
cmake --build build -j "$(nproc 2>/dev/null || echo 2)"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Built build/brix; start it from a desktop session (no display here)." >&2
  exit 1
fi
exec build/brix
