#!/usr/bin/env bash
# Usage: tools/format.sh [--check] [--cpp | --js]
#
# Formats the project's C++ with clang-format (the repository's
# .clang-format) and the page's JavaScript with the formatter that
# web/package.json pins (`npm --prefix web run format`); with --check it
# changes nothing and fails, naming the files, when any is not formatted.
# `make format` and `make format-check` come here, and so do the format
# tests. --cpp or --js does one of the two alone. The files are those git
# tracks: the C++ sources and headers (signature.inc and the like are data).
set -euo pipefail
cd "$(dirname "$0")/.."
check=0
cpp=1
js=1
for arg in "$@"; do
  case $arg in
    --check) check=1 ;;
    --cpp) js=0 ;;
    --js) cpp=0 ;;
    *)
      echo "usage: $0 [--check] [--cpp | --js]" >&2
      exit 2
      ;;
  esac
done

status=0
if [ $cpp -eq 1 ]; then
  if ! command -v clang-format >/dev/null 2>&1; then
    echo "clang-format is missing (Debian: clang-format)" >&2
    exit 1
  fi
  if [ $check -eq 1 ]; then
    git ls-files -z -- '*.cpp' '*.h' |
      xargs -0 clang-format --dry-run --Werror || status=1
  else
    git ls-files -z -- '*.cpp' '*.h' | xargs -0 clang-format -i
  fi
fi
if [ $js -eq 1 ]; then
  # The formatter is one of the page's tools, installed with them.
  if ! node -e 'process.exit("format:check" in require("./web/package.json").scripts ? 0 : 1)' \
    2>/dev/null; then
    echo "the page's JavaScript is left as it is: web/package.json has no" \
      "format scripts" >&2
  elif [ ! -d web/node_modules ]; then
    echo "the page's tools are not installed (make deps, or npm ci in web/)" >&2
    status=1
  elif [ $check -eq 1 ]; then
    npm --prefix web run --silent format:check || status=1
  else
    npm --prefix web run --silent format
  fi
fi
exit $status
