#!/usr/bin/env bash
# Installs what the tests need that a fresh machine lacks: libfaketime, which
# freezes the clock for the whole-program tests.
set -euo pipefail

missing=()
command -v faketime >/dev/null 2>&1 || missing+=(faketime)
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "missing test prerequisites: ${missing[*]} (install them as root)" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq "${missing[@]}"
