#!/usr/bin/env bash
# Installs what the tests need that a fresh machine lacks: libfaketime, which
# freezes the clock for the whole-program tests, a luit that shows Shift-JIS
# on a UTF-8 terminal, for the tests of `make run`, and MinGW-w64 and Wine,
# which build the Windows programs and run them against the Linux ones.
set -euo pipefail
# shellcheck source=tools/luit.sh
source "${BASH_SOURCE[0]%/*}/luit.sh"

missing=()
command -v faketime >/dev/null 2>&1 || missing+=(faketime)
luit_shows_shift_jis || missing+=("$(luit_packages)")
# Wine and MinGW come without their recommendations (fonts, sound, 32-bit
# Windows): console programs need none of them.
windows=()
command -v x86_64-w64-mingw32-g++-posix >/dev/null 2>&1 ||
  windows+=(g++-mingw-w64-x86-64-posix)
{ command -v wine && command -v wineserver && [ -x /usr/lib/wine/wine64 ]; } \
  >/dev/null 2>&1 || windows+=(wine wine64)
[ ${#missing[@]} -eq 0 ] && [ ${#windows[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "missing test prerequisites: ${missing[*]} ${windows[*]}" \
    "(install them as root)" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
if [ ${#missing[@]} -gt 0 ]; then
  apt-get install -y -qq "${missing[@]}"
fi
if [ ${#windows[@]} -gt 0 ]; then
  apt-get install -y -qq --no-install-recommends "${windows[@]}"
fi
