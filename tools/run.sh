#!/usr/bin/env bash
# Usage: tools/run.sh PROGRAM [ARGS...]
#
# Starts the program so that a player can read it. The program always writes
# Shift-JIS, and scripts that read its output rely on those bytes, so they
# are never changed here. On a UTF-8 terminal the program runs under luit,
# which converts what reaches the screen (and what is typed) on the way;
# into a file, a pipe or a terminal of another encoding it runs as it is.
set -u

program=$1
shift
# shellcheck source=tools/luit.sh
source "${BASH_SOURCE[0]%/*}/luit.sh"

# luit needs a terminal on both sides: it copies the settings of the one it
# reads from.
utf8_terminal() {
  [ -t 0 ] && [ -t 1 ] || return 1
  case "$(locale charmap 2>/dev/null)" in
    UTF-8 | utf-8 | UTF8 | utf8) return 0 ;;
  esac
  return 1
}

utf8_terminal || exec "$program" "$@"

# Installing as root: one line says why the player waits and that the
# system changes; apt-get's own output is kept back and its last lines shown
# only when it fails.
if ! luit_shows_shift_jis && [ "$(id -u)" -eq 0 ] &&
  command -v apt-get >/dev/null 2>&1; then
  packages=$(luit_packages)
  echo "Installing $packages to show the Japanese text on this UTF-8 terminal" >&2
  export DEBIAN_FRONTEND=noninteractive
  if ! output=$({ apt-get install -y -q "$packages" ||
    { apt-get update -q && apt-get install -y -q "$packages"; }; } 2>&1); then
    echo "Could not install $packages" >&2
    if [ -n "$output" ]; then
      mapfile -t lines <<<"$output"
      first=$((${#lines[@]} > 3 ? ${#lines[@]} - 3 : 0))
      printf '  %s\n' "${lines[@]:first}" >&2
    fi
  fi
fi

if luit_shows_shift_jis; then
  exec luit -encoding SJIS -- "$program" "$@"
fi
echo "hint: the Japanese text is Shift-JIS; install luit (apt-get install luit) to read it on this UTF-8 terminal" >&2
exec "$program" "$@"
