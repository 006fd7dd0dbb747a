#!/usr/bin/env bash
# Checks that every #include "..." follows the layer order of
# docs/architecture.md: a file may include headers of its own layer and of
# the layers below it, never above or beside. Program code (everything
# outside platform/, tests/ and bench/) may not include a kit's private
# headers (platform/<kit>/private/) nor the test support (platform/testing/,
# tests/), and a kit's public header includes no private one. Tests count as
# the layer they mirror (tests/render as render) and may use the test
# support, as does the screenshot tool. Prints each offending include and
# exits with 1.
set -euo pipefail
cd "$(dirname "$0")/.."

declare -A rank=(
  [kernel]=0 [support]=1 [app]=2 [interface]=3 [storage]=4 [translation]=5 [testing]=6
  [core]=10 [render]=11 [display]=12 [engine]=13 [rulelist]=14 [ui]=15
  [bench]=20 [tools]=20
)

# Headers of plain types with no code that a lower layer may still use:
# the fixed-width types and error codes every kit starts from, and the
# geometry that messages carry.
allowed_up() {  # <includer layer> <target path>
  case "$2" in
    platform/support/SupportDefs.h | platform/support/Errors.h) return 0 ;;
    platform/interface/Point.h | platform/interface/Rect.h) [ "$1" = app ] ;;
    *) return 1 ;;
  esac
}

# The layer of a path; tests take the layer they mirror.
layer_of() {
  local path="${1#tests/}"
  case "$path" in
    platform/testing/*) echo testing ;;
    platform/*/*) path="${path#platform/}"; echo "${path%%/*}" ;;
    core/* | render/* | display/* | engine/* | rulelist/* | ui/*) echo "${path%%/*}" ;;
    bench/*) echo bench ;;
    tools/*) echo tools ;;
    *) [ "$1" != "${1#tests/}" ] && echo testing || echo unknown ;;
  esac
}

# The README's screenshot is drawn through the test driver, like a test.
is_test_code() {
  case "$1" in
    tests/* | bench/* | platform/testing/* | tools/screenshot/*) return 0 ;;
    *) return 1 ;;
  esac
}

# Where a quoted include is found, in the compiler's order: beside the
# file, then the test roots (tests and benchmarks only), the platform root,
# the source root.
resolve() {  # <including file> <include>
  local dir roots=()
  dir="$(dirname "$1")"
  roots+=("$dir")
  is_test_code "$1" && roots+=(tests bench)
  roots+=(platform .)
  for root in "${roots[@]}"; do
    if [ -f "$root/$2" ]; then
      realpath --relative-to=. "$root/$2"
      return 0
    fi
  done
  return 1
}

failures=0
fail() {
  echo "$1:$2: #include \"$3\": $4"
  failures=$((failures + 1))
}

while IFS= read -r file; do
  from="$(layer_of "$file")"
  [ "$from" = unknown ] && continue
  while IFS=: read -r line include; do
    target="$(resolve "$file" "$include")" || continue  # a system header
    to="$(layer_of "$target")"
    if [ "$to" = unknown ]; then
      continue
    fi
    case "$target" in
      tests/* | bench/*)
        is_test_code "$file" || fail "$file" "$line" "$include" "program code includes test code"
        continue ;;
      platform/*/private/*)
        if [ "${file#platform/}" = "$file" ] && ! is_test_code "$file"; then
          fail "$file" "$line" "$include" "program code includes a kit's private header"
          continue
        fi
        case "$file" in
          platform/*/private/* | platform/testing/*) ;;
          platform/*.h)
            fail "$file" "$line" "$include" "a kit's public header includes a private one"
            continue ;;
        esac ;;
    esac
    if [ "$to" = testing ]; then
      is_test_code "$file" ||
        fail "$file" "$line" "$include" "only tests and benchmarks use the test support"
      continue
    fi
    [ "$to" = "$from" ] && continue
    allowed_up "$from" "$target" && continue
    if [ "${rank[$to]}" -ge "${rank[$from]}" ]; then
      fail "$file" "$line" "$include" "layer $from may not use layer $to"
    fi
  done < <(grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" |
           sed 's/^\([0-9]*\):[^"]*"\([^"]*\)".*/\1:\2/')
done < <(find platform core render display engine rulelist ui tests bench tools \
           -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.c' \) 2>/dev/null | sort)

if [ "$failures" -gt 0 ]; then
  echo "check-layers: $failures include(s) break the layer order"
  exit 1
fi
echo "check-layers: every include follows the layer order"
