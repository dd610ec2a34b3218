#!/usr/bin/env bash
# Formats every C++ file of the project with .clang-format; --check only reports the files
# that differ and fails if there are any.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.h' '*.cpp')
existing=()
for f in "${files[@]}"; do [ -f "$f" ] && existing+=("$f"); done
if [ "${1:-}" = "--check" ]; then
  if ! printf '%s\0' "${existing[@]}" | xargs -0 -P "$(nproc)" -n 16 clang-format --style=file --dry-run -Werror 2>/tmp/format-check.$$; then
    echo "format: these files differ from .clang-format (run tools/format.sh):" >&2
    grep -o '^[^:]*:' /tmp/format-check.$$ | sort -u | sed 's/:$//; s/^/  /' >&2
    rm -f /tmp/format-check.$$
    exit 1
  fi
  rm -f /tmp/format-check.$$
  exit 0
fi
clang-format --style=file -i "${existing[@]}"
