#!/usr/bin/env bash
# Usage: tools/build-web.sh [BUILD_DIR [CMAKE_ARGUMENTS...]]
#
# Builds the web page with Emscripten into BUILD_DIR (default build-web):
# index.html, which works opened straight from disk, and beside it the
# service worker, the manifest and the icon that a static host serves for
# the installed app. `make web` and the browser tests both come here.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build-web}
shift $(($# > 0 ? 1 : 0))

if ! command -v emcmake >/dev/null 2>&1; then
  echo "Emscripten is missing: install emscripten and node-acorn" \
    "(tools/install-test-deps.sh does so as root)" >&2
  exit 1
fi
# The page's modules are bundled by the bundler web/package-lock.json locks,
# which a fresh clone has yet to install.
# shellcheck source=tools/web-npm.sh
source tools/web-npm.sh
if ! web_npm_current web; then
  (cd web && npm ci --no-audit --no-fund)
fi
# Debian's Emscripten runs its JavaScript tools on Node with Debian's own
# Node modules (acorn among them).
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
emcmake cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release \
  -DHANDODDS_WEB=ON -DHANDODDS_TESTS=OFF "$@"
cmake --build "$build_dir" -j "${JOBS:-2}"
