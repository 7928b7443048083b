#!/usr/bin/env bash
# Installs what the tests need that a fresh machine lacks: libfaketime, which
# freezes the clock for the whole-program tests, Boost's headers (the exact
# odds of a deck description count beyond 64 bits), a luit that shows Shift-JIS
# on a UTF-8 terminal, for the tests of `make run`, and MinGW-w64 and Wine,
# which build the Windows programs and run them against the Linux ones; and
# for the web page Emscripten (with the acorn module its tools need), Node
# with npm, Chromium and a font with Japanese characters, and the page's
# tools from web/package-lock.json (its bundler, its formatter and the
# tests' browser driver); and for the ARM64 build the cross compiler,
# GoogleTest's sources, qemu-user and the ARM64 C library and libfaketime
# (a foreign architecture of dpkg), which run it here; and for the release
# (tools/dist.sh) zip, dpkg's development tools and lintian.
# Installs only what is missing; with --check it only says whether anything
# is (exit status 1), for `make test` to call it only then.
set -euo pipefail
check=0
if [ "${1:-}" = --check ]; then
  check=1
elif [ $# -gt 0 ]; then
  echo "usage: $0 [--check]" >&2
  exit 2
fi
# shellcheck source=tools/luit.sh
source "${BASH_SOURCE[0]%/*}/luit.sh"
# shellcheck source=tools/web-npm.sh
source "${BASH_SOURCE[0]%/*}/web-npm.sh"

missing=()
command -v faketime >/dev/null 2>&1 || missing+=(faketime)
# Boost.Multiprecision's headers, for handodds-exact --deck and its tests.
[ -f /usr/include/boost/multiprecision/cpp_int.hpp ] || missing+=(libboost-dev)
luit_shows_shift_jis || missing+=("$(luit_packages)")
# Wine and MinGW come without their recommendations (fonts, sound, 32-bit
# Windows): console programs need none of them.
windows=()
command -v x86_64-w64-mingw32-g++-posix >/dev/null 2>&1 ||
  windows+=(g++-mingw-w64-x86-64-posix)
{ command -v wine && command -v wineserver && [ -x /usr/lib/wine/wine64 ]; } \
  >/dev/null 2>&1 || windows+=(wine wine64)
web=()
command -v emcc >/dev/null 2>&1 || web+=(emscripten)
[ -f /usr/share/nodejs/acorn/package.json ] || web+=(node-acorn)
command -v node >/dev/null 2>&1 || web+=(nodejs)
command -v npm >/dev/null 2>&1 || web+=(npm)
[ -x /usr/bin/chromium ] || web+=(chromium)
[ -d /usr/share/fonts/opentype/noto ] &&
  ls /usr/share/fonts/opentype/noto/NotoSansCJK-* >/dev/null 2>&1 ||
  web+=(fonts-noto-cjk)
arm64=()
command -v aarch64-linux-gnu-g++ >/dev/null 2>&1 ||
  arm64+=(g++-aarch64-linux-gnu)
[ -f /usr/src/googletest/CMakeLists.txt ] || arm64+=(googletest)
command -v qemu-aarch64 >/dev/null 2>&1 || arm64+=(qemu-user)
[ -e /lib/ld-linux-aarch64.so.1 ] || arm64+=(libc6:arm64)
[ -f /usr/lib/aarch64-linux-gnu/faketime/libfaketime.so.1 ] ||
  arm64+=(libfaketime:arm64)
release=()
command -v zip >/dev/null 2>&1 || release+=(zip)
command -v dpkg-shlibdeps >/dev/null 2>&1 || release+=(dpkg-dev)
command -v lintian >/dev/null 2>&1 || release+=(lintian)
# The page's tools, exactly as locked; installed again only when a version
# in web/node_modules is not the locked one.
web_dir="$(cd "${BASH_SOURCE[0]%/*}/../web" && pwd)"
npm_ci=0
web_npm_current "$web_dir" || npm_ci=1

[ ${#missing[@]} -eq 0 ] && [ ${#windows[@]} -eq 0 ] && [ ${#web[@]} -eq 0 ] &&
  [ ${#arm64[@]} -eq 0 ] && [ ${#release[@]} -eq 0 ] && [ $npm_ci -eq 0 ] &&
  exit 0
# --check says what is missing and installs nothing.
if [ "$check" -eq 1 ]; then
  [ $npm_ci -eq 1 ] && web+=("the npm packages of web/package-lock.json")
  echo "missing prerequisites: ${missing[*]} ${windows[*]} ${web[*]}" \
    "${arm64[*]}" "${release[*]}" >&2
  exit 1
fi

if [ "$(id -u)" -ne 0 ]; then
  [ $npm_ci -eq 1 ] && web+=("the npm packages of web/package-lock.json")
  echo "missing test prerequisites: ${missing[*]} ${windows[*]} ${web[*]}" \
    "${arm64[*]}" "${release[*]}" \
    "(install them as root)" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
if [ ${#arm64[@]} -gt 0 ] && ! dpkg --print-foreign-architectures | grep -qx arm64; then
  dpkg --add-architecture arm64
fi
if [ ${#missing[@]} -gt 0 ] || [ ${#windows[@]} -gt 0 ] || [ ${#web[@]} -gt 0 ] ||
  [ ${#arm64[@]} -gt 0 ] || [ ${#release[@]} -gt 0 ]; then
  apt-get update -qq
fi
if [ ${#missing[@]} -gt 0 ]; then
  apt-get install -y -qq "${missing[@]}"
fi
if [ ${#windows[@]} -gt 0 ]; then
  apt-get install -y -qq --no-install-recommends "${windows[@]}"
fi
if [ ${#web[@]} -gt 0 ]; then
  # Chromium without its recommendations, which bring no more than a desktop
  # needs.
  apt-get install -y -qq --no-install-recommends "${web[@]}"
fi
if [ ${#arm64[@]} -gt 0 ]; then
  apt-get install -y -qq --no-install-recommends "${arm64[@]}"
fi
if [ ${#release[@]} -gt 0 ]; then
  apt-get install -y -qq --no-install-recommends "${release[@]}"
fi
if [ $npm_ci -eq 1 ]; then
  (cd "$web_dir" && npm ci --no-audit --no-fund)
fi
