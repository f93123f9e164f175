#!/usr/bin/env bash
# Installs the Khronos glTF validator (npm package gltf-validator) into DIR
# (DIR/node_modules/gltf-validator) unless it is there already. The tests
# run it with Node.js through tools/gltf-validate.js.
set -euo pipefail
dir=${1:?usage: install-gltf-validator.sh DIR}
version=2.0.0-dev.3.10
[ -f "$dir/node_modules/gltf-validator/package.json" ] && exit 0
mkdir -p "$dir"
npm install --prefix "$dir" --no-audit --no-fund --no-save --silent "gltf-validator@$version"
