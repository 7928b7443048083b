#!/usr/bin/env bash
# Usage: tools/build-windows.sh [BUILD_DIR [CMAKE_ARGUMENTS...]]
#
# Builds handodds.exe and handodds-exact.exe for 64-bit Windows with
# MinGW-w64 into BUILD_DIR (default build-windows). `make windows` and the
# tests that run the two files under Wine both come here.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build-windows}
shift $(($# > 0 ? 1 : 0))

if ! command -v x86_64-w64-mingw32-g++-posix >/dev/null 2>&1; then
  echo "MinGW-w64 is missing: install g++-mingw-w64-x86-64-posix" \
    "(tools/install-test-deps.sh does so as root)" >&2
  exit 1
fi
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" \
  -DHANDODDS_TESTS=OFF "$@"
cmake --build "$build_dir" -j "${JOBS:-2}" --target handodds handodds-exact
