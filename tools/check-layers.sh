#!/usr/bin/env bash
# Checks that every #include "..." follows the layer order of
# docs/architecture.md: a file may include headers of its own layer and of
# the layers below it, never above or beside. Program code (everything
# outside platform/, tests/ and bench/) may not include a kit's private
# headers (platform/<kit>/private/) nor the test support (platform/testing/,
# tests/), and a kit's public header includes no private one. Tests count as
# the layer they mirror (tests/render as render) and may use the test
# support, as do the screenshot tool and the fuzz targets.
# The build follows the same order: a target_link_libraries in a layer's
# CMakeLists.txt names only libraries of that layer and the layers below.
# And every four-character code ('CbG2') of the program and the platform is
# written in one place only: a protocol header (*Protocol.h) or a kit's
# public defs header, each code once (see "Message codes" in
# docs/architecture.md). Prints each offence and exits with 1.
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

# The README's screenshot is drawn through the test driver, like a test,
# and fuzz targets reach into the kits as tests do.
is_test_code() {
  case "$1" in
    tests/* | bench/* | platform/testing/* | tools/screenshot/* | tools/fuzz/*) return 0 ;;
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

include_failures=$failures

# ---- links -------------------------------------------------------------
# Each library's layer is the layer of the folder that makes it.
declare -A library_layer=()
while IFS=: read -r list name; do
  library_layer[$name]="$(layer_of "$list")"
done < <(grep -HoE '^[[:space:]]*(combrix_library|add_library)\([[:space:]]*[A-Za-z0-9_]+' \
           $(find platform core render display engine rulelist ui tools bench -name CMakeLists.txt) |
         sed -E 's/:[[:space:]]*(combrix_library|add_library)\([[:space:]]*/:/')

# Each target_link_libraries(...) of a CMakeLists.txt on one line, after the
# number of the line it starts on, comments dropped.
link_calls() {  # <CMakeLists.txt>
  awk '
    { line = $0; out = ""; quoted = 0
      for (i = 1; i <= length(line); i++) {
        c = substr(line, i, 1)
        if (c == "\"") quoted = !quoted
        if (c == "#" && !quoted) break
        out = out c
      }
      if (!open && out ~ /target_link_libraries[[:space:]]*\(/) {
        open = 1; start = NR; call = ""
        sub(/.*target_link_libraries[[:space:]]*\(/, "", out)
      }
      if (open) {
        call = call " " out
        if (call ~ /\)/) { sub(/\).*/, "", call); print start ":" call; open = 0 }
      }
    }' "$1"
}

link_failures=0
while IFS= read -r list; do
  from="$(layer_of "$list")"
  [ "$from" = unknown ] && continue
  while IFS=: read -r line call; do
    read -r -a words <<<"$call"
    for library in "${words[@]:1}"; do
      to="${library_layer[$library]:-}"
      [ -z "$to" ] && continue  # PUBLIC, PRIVATE, a system library
      problem=""
      if [ "$to" = testing ]; then
        is_test_code "$list" || problem="only tests and benchmarks link the test support"
      elif [ "$to" != "$from" ] && [ "${rank[$to]}" -ge "${rank[$from]}" ]; then
        problem="layer $from may not link layer $to"
      fi
      if [ -n "$problem" ]; then
        echo "$list:$line: target_link_libraries(${words[0]} ... $library): $problem"
        link_failures=$((link_failures + 1))
      fi
    done
  done < <(link_calls "$list")
done < <(find platform core render display engine rulelist ui tools bench -name CMakeLists.txt | sort)

# ---- message codes -----------------------------------------------------
# Where a four-character code may be written: a protocol header of the
# program or of a kit's private side, and a kit's public defs headers.
code_home() {  # <path>
  case "$1" in
    */*Protocol.h) return 0 ;;
    platform/*/*Defs.h | platform/support/TypeConstants.h) return 0 ;;
    *) return 1 ;;
  esac
}

code_failures=0
declare -A code_at=()
code_pattern="(^|[^[:alnum:]_'])'[^'\\\\]{4}'([^[:alnum:]_']|\$)"
while IFS= read -r file; do
  while IFS=: read -r line text; do
    while IFS= read -r code; do
      if ! code_home "$file"; then
        echo "$file:$line: message code $code outside a protocol header: name it once in its" \
             "receiver's *Protocol.h (a kit's public codes: its *Defs.h) and use the name"
        code_failures=$((code_failures + 1))
      elif [ "${file%Protocol.h}" != "$file" ]; then
        if [ -n "${code_at[$code]:-}" ]; then
          echo "$file:$line: message code $code is also named at ${code_at[$code]}: one name each"
          code_failures=$((code_failures + 1))
        else
          code_at[$code]="$file:$line"
        fi
      fi
    done < <(grep -oE "$code_pattern" <<<"$text" | grep -oE "'.{4}'")
  done < <(grep -nE "$code_pattern" "$file" || true)
done < <(find platform core render display engine rulelist ui -path platform/testing -prune -o \
           -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.c' \) -print | sort)

status=0
if [ "$include_failures" -gt 0 ]; then
  echo "check-layers: $include_failures include(s) break the layer order"
  status=1
else
  echo "check-layers: every include follows the layer order"
fi
if [ "$link_failures" -gt 0 ]; then
  echo "check-layers: $link_failures link(s) break the layer order"
  status=1
else
  echo "check-layers: every link follows the layer order"
fi
if [ "$code_failures" -gt 0 ]; then
  echo "check-layers: $code_failures message code(s) not named once in a protocol header"
  status=1
else
  echo "check-layers: every message code is named once, in a protocol header"
fi
exit $status
