#!/usr/bin/env bash
# Installs the build into a fresh prefix and checks what a desktop needs:
# the program and its picture sheet, a valid menu entry that opens rule
# lists, a file type that knows a rule list by its header line (asked of
# GIO, as file managers ask it), Combrix as the program that opens them,
# and the icon the entry names. It installs as the README says.
set -u
build="$1"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# The README's install steps, with the fresh prefix for ~/.local.
readme="$(dirname "$0")/../../README.md"
steps="$(sed -n '/^## Installing/,/^```$/p' "$readme" | sed -n '/^```sh$/,/^```$/p' | sed '1d;$d')"
[ -n "$steps" ] || { echo "no install steps in the README"; exit 1; }
while IFS= read -r step; do
  step="${step%%#*}"
  step="${step//--install build/--install $build}"
  step="${step//\~\/.local/$prefix}"
  bash -c "$step" >/dev/null 2>&1 || { echo "the README's step failed: $step"; exit 1; }
done <<<"$steps"

[ -x "$prefix/bin/Combrix" ] || fail "bin/Combrix is missing or not executable"
[ -s "$prefix/share/combrix/rule_control.tga" ] || fail "the picture sheet is missing"

entry="$prefix/share/applications/combrix.desktop"
if [ -f "$entry" ]; then
  desktop-file-validate "$entry" || fail "desktop-file-validate refuses the entry"
  grep -qx 'Exec=Combrix %F' "$entry" || fail "the entry does not start Combrix with files"
  grep -qx 'MimeType=text/x-combrix-rules;' "$entry" || fail "the entry does not open rule lists"
  grep -qx 'Icon=combrix' "$entry" || fail "the entry names another icon"
else
  fail "share/applications/combrix.desktop is missing"
fi

icon="$prefix/share/icons/hicolor/scalable/apps/combrix.svg"
if [ -f "$icon" ]; then
  xmllint --noout "$icon" || fail "the icon is not well-formed"
else
  fail "the icon is missing"
fi

types="$prefix/share/mime/packages/combrix.xml"
if [ -f "$types" ]; then
  xmllint --noout "$types" || fail "the file type is not well-formed"
  grep -qx 'text/x-combrix-rules text/plain' "$prefix/share/mime/subclasses" ||
    fail "a rule list is not a kind of plain text"
  # What the desktop makes of files with and without the header; the names
  # give nothing away, so only their content can tell.
  samples="$prefix/samples"
  mkdir -p "$samples"
  printf '%%Combrix vers.1.0\n' >"$samples/empty-list"
  printf '%%Combrix vers.1.0\nnone\t \n' >"$samples/one-rule"
  printf 'Combrix vers.1.0\nnone\t \n' >"$samples/no-percent"
  printf '%%Combrix vers.2.0\n' >"$samples/other-version"
  printf 'just some notes\n' >"$samples/notes"
  seen() {
    XDG_DATA_DIRS="$prefix/share:/usr/share" XDG_DATA_HOME="$prefix/none" \
      gio info -a standard::content-type "$samples/$1" |
      sed -n 's/^ *standard::content-type: //p'
  }
  expect() {  # <sample> <type>
    local found
    found="$(seen "$1")"
    [ "$found" = "$2" ] || fail "$1 is seen as '$found', not $2"
  }
  expect empty-list text/x-combrix-rules
  expect one-rule text/x-combrix-rules
  expect no-percent text/plain
  expect notes text/plain
  # Another header is some other text (the desktop's own guess).
  [ "$(seen other-version)" != text/x-combrix-rules ] || fail "other-version is seen as a rule list"
else
  fail "share/mime/packages/combrix.xml is missing"
fi

# The program the desktop opens a rule list with, as a user who installed
# into ~/.local meets it: the prefix is the user's data home.
default="$(PATH="$prefix/bin:$PATH" XDG_DATA_HOME="$prefix/share" XDG_DATA_DIRS=/usr/share \
  XDG_CONFIG_HOME="$prefix/none" XDG_CONFIG_DIRS="$prefix/none" gio mime text/x-combrix-rules 2>/dev/null |
  sed -n 's/^Default application for .*: //p')"
[ "$default" = combrix.desktop ] || fail "rule lists open with '$default', not combrix.desktop"

[ "$failures" -eq 0 ] || exit 1
echo "installed files are complete"
