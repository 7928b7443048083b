#!/usr/bin/env bash
# Usage: HANDODDS_ARM64_PROGRAM=PROGRAM tools/qemu-arm64.sh [ARGS...]
#
# Runs an ARM64 Linux program of tools/build-arm64.sh on this machine under
# qemu-user, with ARGS, this standard input and output, and this environment.
# The program loads the ARM64 C library of Debian's multiarch packages
# (libc6:arm64) as it would on an ARM64 machine: qemu is not given the cross
# compiler's library folder (-L), whose loader with the multiarch libraries
# hangs at the first thread. The program is named by the environment, so
# that this script can stand in for a program of this machine's own (as
# HANDODDS_BINARY of the whole-program tests).
#
# The libraries preloaded (LD_PRELOAD) are this machine's: qemu itself loads
# none of them, and the program the ARM64 build of each that the scenarios
# use, libfaketime (Debian: libfaketime:arm64); any other is dropped.
set -euo pipefail
program=${HANDODDS_ARM64_PROGRAM:?names no program}
preload=()
if [ -n "${LD_PRELOAD:-}" ]; then
  for library in ${LD_PRELOAD//:/ }; do
    name=${library##*/}
    case $name in
      libfaketime*.so*)
        preload+=("/usr/lib/aarch64-linux-gnu/faketime/$name")
        ;;
    esac
  done
  unset LD_PRELOAD
fi
args=()
if [ ${#preload[@]} -gt 0 ]; then
  joined=$(
    IFS=:
    echo "${preload[*]}"
  )
  args+=(-E "LD_PRELOAD=$joined")
fi
exec qemu-aarch64 "${args[@]}" "$program" "$@"
