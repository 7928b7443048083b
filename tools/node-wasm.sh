#!/usr/bin/env bash
# Usage: tools/node-wasm.sh PROGRAM.js [ARGS...]
#
# Runs a program of tools/build-wasm.sh under Node, with ARGS; its exit
# status is the program's.
set -euo pipefail
exec node "$@"
