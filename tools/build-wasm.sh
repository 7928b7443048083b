#!/usr/bin/env bash
# Usage: tools/build-wasm.sh [BUILD_DIR] [simd128|plain] [TARGET...]
#
# Builds the engine's libraries for WebAssembly with Debian's emscripten into
# BUILD_DIR (default build-wasm-simd128): with WebAssembly SIMD (-msimd128,
# the lanes on the simd128 unit, the default) or without it (plain, for
# engines without SIMD). The console programs are left out (see
# HANDODDS_CONSOLE in CMakeLists.txt); the engine is libhandodds_batch.a
# (run_batch, batch/batch.h) with the libraries it links, and
# libhandodds_odds.a. TARGETs default to the unit tests,
# handodds_unit_tests.js, which tools/node-wasm.sh runs under Node.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build-wasm-simd128}
flavour=${2:-simd128}
shift $(($# < 2 ? $# : 2))
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(handodds_unit_tests)
case $flavour in
  simd128) simd=ON ;;
  plain) simd=OFF ;;
  *)
    echo "unknown flavour $flavour: simd128 or plain" >&2
    exit 2
    ;;
esac
if ! command -v emcmake >/dev/null 2>&1 ||
  [ ! -f /usr/src/googletest/CMakeLists.txt ]; then
  echo "the WebAssembly build needs emscripten, node-acorn and googletest" \
    "(tools/install-test-deps.sh installs them as root)" >&2
  exit 1
fi
# Debian's emscripten finds its JavaScript parser (node-acorn) here.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
emcmake cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release \
  -DHANDODDS_WASM_SIMD=$simd -DHANDODDS_GTEST_SOURCE=/usr/src/googletest
cmake --build "$build_dir" -j "${JOBS:-2}" --target "${targets[@]}"
