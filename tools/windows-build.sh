#!/usr/bin/env bash
# Cross-builds brix.exe (the native dialog), brix-convert.exe and
# brix-inspect.exe for 64-bit Windows with MinGW-w64 into build-windows/ (or
# $BRIX_WINDOWS_BUILD), from the top of the source tree:
#   tools/windows-build.sh            the three programs
#   tools/windows-build.sh --tests    and the unit and run tests (GoogleTest
#                                     built from Debian's sources first)
#   tools/windows-build.sh --package  and the NSIS installer and the ZIP
# Installs the Debian packages it needs when run as root. The header-only
# libraries (CLI11, nlohmann-json, tinygltf, tinyobjloader, stb) serve any
# target: they are copied into a prefix of the build, so that the cross-build
# finds them there and nothing else of the build machine. The previews' fonts
# are built in from the build machine's fonts-dejavu-core.
set -euo pipefail
cd "$(dirname "$0")/.."

. tools/need-packages.sh
need_packages cmake ninja-build g++-mingw-w64-x86-64-posix mingw-w64-tools libcli11-dev nlohmann-json3-dev \
              libtinygltf-dev libtinyobjloader-dev libstb-dev fonts-dejavu-core

tests=OFF
package=0
for arg in "$@"; do
  case "$arg" in
    --tests) tests=ON ;;
    --package) package=1 ;;
    *) echo "windows-build.sh: unknown option $arg" >&2; exit 2 ;;
  esac
done
[ "$tests" = ON ] && need_packages googletest
[ "$package" = 1 ] && need_packages nsis

build=${BRIX_WINDOWS_BUILD:-build-windows}
jobs=${BRIX_JOBS:-$(nproc 2>/dev/null || echo 2)}
prefix=$PWD/$build/prefix
toolchain=$PWD/cmake/mingw-w64.cmake

# The header-only libraries, with their CMake configs.
mkdir -p "$prefix/include" "$prefix/share/cmake"
cp -rL /usr/include/CLI /usr/include/nlohmann "$prefix/include/"
cp -L /usr/include/tiny_gltf.h /usr/include/tiny_obj_loader.h "$prefix/include/"
mkdir -p "$prefix/include/stb"
cp -L /usr/include/stb/stb_truetype.h /usr/include/stb/stb_image_write.h /usr/include/stb/stb_image.h "$prefix/include/stb/"
cp -rL /usr/share/cmake/CLI11 /usr/share/cmake/nlohmann_json "$prefix/share/cmake/"

# GoogleTest, once.
if [ "$tests" = ON ] && [ ! -f "$prefix/lib/cmake/GTest/GTestConfig.cmake" ]; then
  cmake -S /usr/src/googletest -B "$build/googletest" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -Dgtest_disable_pthreads=OFF >/dev/null
  cmake --build "$build/googletest" -j "$jobs" >/dev/null
  cmake --install "$build/googletest" >/dev/null
fi

# The dialog is the native one (BRIX_GUI on Windows); no benchmarks or fuzz
# targets; no compressed glTF (Draco and
# meshoptimizer have no MinGW packages) and no assimp backend.
cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DBRIX_WINDOWS_PREFIX="$prefix" \
  -DCMAKE_BUILD_TYPE=Release -DBRIX_WERROR=ON -DBRIX_GUI=ON -DBRIX_BENCH=OFF -DBRIX_FUZZ=OFF \
  -DBRIX_ASSIMP=OFF -DBRIX_GLTF_COMPRESSION=OFF -DBRIX_TESTS="$tests" >/dev/null
cmake --build "$build" -j "$jobs"
if [ "$package" = 1 ]; then
  (cd "$build" && cpack -G "NSIS;ZIP" >/dev/null)
  ls "$build"/Brix-*-win64.exe "$build"/Brix-*-win64.zip
fi
