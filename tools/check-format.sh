#!/usr/bin/env bash
# Fails when a C++ file differs from what clang-format makes of it
# (.clang-format); prints the files. `tools/check-format.sh --fix` reformats them.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--fix" ]; then
  clang-format -i "${files[@]}"
  exit 0
fi
bad=()
for f in "${files[@]}"; do
  clang-format --dry-run --Werror "$f" >/dev/null 2>&1 || bad+=("$f")
done
if [ "${#bad[@]}" -gt 0 ]; then
  printf 'not formatted: %s\n' "${bad[@]}"
  echo "check-format: ${#bad[@]} file(s) differ; run tools/check-format.sh --fix"
  exit 1
fi
echo "check-format: every file is formatted"
