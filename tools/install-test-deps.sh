#!/usr/bin/env bash
# Installs what the tests need that a fresh machine lacks: libfaketime, which
# freezes the clock for the whole-program tests, and a luit that shows
# Shift-JIS on a UTF-8 terminal, for the tests of `make run`.
set -euo pipefail
# shellcheck source=tools/luit.sh
source "${BASH_SOURCE[0]%/*}/luit.sh"

missing=()
command -v faketime >/dev/null 2>&1 || missing+=(faketime)
luit_shows_shift_jis || missing+=("$(luit_packages)")
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "missing test prerequisites: ${missing[*]} (install them as root)" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq "${missing[@]}"
