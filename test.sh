#!/usr/bin/env bash
# Builds Brix and runs every test; then runs the tests again built with
# AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer and, from
# the same build (clang with libFuzzer), every fuzz target for a short
# while; the tests that run conversions on several threads with
# ThreadSanitizer; and the Windows build, cross-built with MinGW-w64 and
# tested under Wine. Installs the Debian
# packages it needs when run as root; otherwise prints the install line and
# stops. BRIX_FUZZ_SECONDS sets the time per fuzz target (default 20).
# After the build, the stages run side by side (tools/test-stages.sh), each
# with its log in build/test-logs/: their builds one at a time on every
# processor, their tests beside them.
set -euo pipefail
cd "$(dirname "$0")"

. tools/need-packages.sh
need_packages cmake g++ make ninja-build libtinygltf-dev libtinyobjloader-dev libdraco-dev libmeshoptimizer-dev libassimp-dev libgtest-dev \
              libgmock-dev libbenchmark-dev libcli11-dev nlohmann-json3-dev libssl-dev qt6-base-dev bazel-bootstrap \
              clang libclang-rt-14-dev help2man man-db bash-completion appstream desktop-file-utils \
              nginx dpkg-dev nodejs g++-mingw-w64-x86-64-posix mingw-w64-tools wine wine64 nsis googletest \
              libstb-dev fonts-dejavu-core xvfb xauth
# The tests check glTF files with the Khronos validator, an npm package run
# with Node.js. Debian ships npm apart from nodejs; other builds of Node.js
# bring it along.
command -v npm >/dev/null || need_packages npm
tools/install-gltf-validator.sh build/gltf-validator

jobs=$(nproc 2>/dev/null || echo 2)
. tools/test-stages.sh
configure build -DBRIX_WERROR=ON
cmake --build build -j "$jobs"

linux_tests() {
  cd build && ctest --output-on-failure -j "$jobs"
}

# The Windows build: its tests under Wine, every example converted to the
# bytes of the Linux build above, and its installer installed and used.
windows() {
  BRIX_JOBS=$jobs one_build tests/windows/check.sh build
  BRIX_JOBS=$jobs tests/windows/check.sh test
}

# Under the sanitizers any memory fault, leak (on every failure path too) or
# undefined behaviour fails its test, or its fuzz target.
sanitizer_options() {
  export ASAN_OPTIONS="detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
}

# The whole test suite under AddressSanitizer, LeakSanitizer and
# UndefinedBehaviorSanitizer, and every fuzz target for a short while from
# its checked-in corpus: one build with clang (libFuzzer) serves both.
sanitizers() {
  sanitizer_options
  configure build-asan -DCMAKE_CXX_COMPILER=clang++ -DBRIX_WERROR=ON -DBRIX_SANITIZE=ON -DBRIX_FUZZ=ON \
    -DBRIX_GUI=OFF -DBRIX_BENCH=OFF
  one_build cmake --build build-asan -j "$jobs"
  local failed=0
  (cd build-asan && ctest --output-on-failure -j "$jobs") || failed=1
  BRIX_FUZZ_JOBS=$jobs fuzz/smoke.sh build-asan "${BRIX_FUZZ_SECONDS:-20}" || failed=1
  return "$failed"
}

# The tests whose runs work on several threads (the parallel runs, several
# inputs with --jobs, the run records and hosts of each thread, children
# run confined from several threads), built with
# ThreadSanitizer: any data race fails its test. Only their programs are
# built, to keep the time down.
tsan() {
  sanitizer_options
  export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"
  configure build-tsan -DBRIX_WERROR=ON -DBRIX_SANITIZE_THREAD=ON -DBRIX_GUI=OFF -DBRIX_BENCH=OFF
  one_build cmake --build build-tsan -j "$jobs" --target common_tests app_tests cli_tests brix-convert platform_tests \
    confined_child
  cd build-tsan && ctest --output-on-failure -j "$jobs" \
    -R '^(RunRecordTest|HostTest|ParallelRunsTest|SeveralInputsTest|BuildOutputsTest|ChildProcessTest)\.'
}

# The stages whose tests take longest build first.
build_order tsan windows sanitizers
stage linux-tests linux_tests
stage sanitizers sanitizers
stage windows windows
stage tsan tsan
await_stages
