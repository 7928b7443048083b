# shellcheck shell=bash
# Sourced by run.sh and install-test-deps.sh: how to tell whether luit can
# show the program's Shift-JIS text on a UTF-8 terminal, and how to get one
# that can.

# True when luit turns the Shift-JIS bytes 83 66 into the UTF-8 for デ. A
# luit on the path is not enough: the one that comes with x11-utils reads
# its Shift-JIS tables from xfonts-encodings and crashes without them.
luit_shows_shift_jis() {
  command -v luit >/dev/null 2>&1 || return 1
  command -v script >/dev/null 2>&1 || return 1
  local shown
  shown=$(LC_ALL=C.UTF-8 timeout 10 \
    script -qec "luit -encoding SJIS -- printf '\\203\\146'" /dev/null \
    </dev/null 2>/dev/null)
  [[ $shown == *$'\xe3\x83\x87'* ]]
}

# The Debian packages that make luit_shows_shift_jis true: luit itself when
# there is none, otherwise the tables that the older luit needs.
luit_packages() {
  if command -v luit >/dev/null 2>&1; then
    echo xfonts-encodings
  else
    echo luit
  fi
}
