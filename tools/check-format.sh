#!/usr/bin/env bash
# Fails when a C++ file differs from what clang-format makes of it
# (.clang-format) and names the files. `tools/check-format.sh --fix`
# reformats them.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = "--fix" ]; then
  git ls-files -z '*.cpp' '*.h' | xargs -0 -P "$(nproc)" -n 32 clang-format -i
  exit 0
fi
# clang-format names each file that differs in a warning of its own.
report="$(git ls-files -z '*.cpp' '*.h' |
  xargs -0 -P "$(nproc)" -n 32 clang-format --dry-run 2>&1 |
  sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: warning: code should be clang-formatted.*/\1/p' | sort -u)"
if [ -n "$report" ]; then
  echo "$report" | sed 's/^/not formatted: /'
  echo "check-format: $(echo "$report" | wc -l) file(s) differ; run tools/check-format.sh --fix"
  exit 1
fi
echo "check-format: every file is formatted"
