#!/usr/bin/env bash
# Usage: tools/build-arm64.sh [BUILD_DIR]
#
# Builds handodds, handodds-exact and the unit tests for 64-bit ARM Linux
# with Debian's g++-aarch64-linux-gnu into BUILD_DIR (default build-arm64),
# GoogleTest from Debian's sources (googletest). tools/qemu-arm64.sh runs
# them here; the tests that do so come here first.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build-arm64}

if ! command -v aarch64-linux-gnu-g++ >/dev/null 2>&1 ||
  [ ! -f /usr/src/googletest/CMakeLists.txt ]; then
  echo "the ARM64 build needs g++-aarch64-linux-gnu and googletest" \
    "(tools/install-test-deps.sh installs them as root)" >&2
  exit 1
fi
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/aarch64-linux-gnu.cmake" \
  -DHANDODDS_GTEST_SOURCE=/usr/src/googletest \
  -DHANDODDS_WINDOWS_TESTS=OFF -DHANDODDS_ARM64_TESTS=OFF \
  -DHANDODDS_WASM_TESTS=OFF
cmake --build "$build_dir" -j "${JOBS:-2}" \
  --target handodds handodds-exact handodds_unit_tests
