#!/usr/bin/env bash
# The program without a desktop: exactly one line on standard error, the
# reason included, and exit status 1.
set -u
program="$1"
errors="$(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u COMBRIX_DISPLAY \
  "$program" 2>&1 >/dev/null)"
status=$?
if [ "$status" -ne 1 ]; then
  echo "exit status $status, not 1"
  exit 1
fi
if ! printf '%s\n' "$errors" | grep -Eqx 'Combrix: cannot open a display: .+' ||
   [ "$(printf '%s\n' "$errors" | wc -l)" -ne 1 ]; then
  echo "unexpected output: $errors"
  exit 1
fi
