#!/usr/bin/env bash
# Runs a command with an X server: the caller's, or a private Xvfb that is
# stopped afterwards. Without any X server the command still runs; tests
# that need one then report that no display could be opened.
set -euo pipefail

if [ -n "${DISPLAY:-}" ] || ! command -v Xvfb >/dev/null 2>&1; then
  exec "$@"
fi

# Xvfb picks a free display number itself and writes it to fd 3 once it
# accepts connections. -noreset: by default the server resets whenever its
# last client leaves, and drops the connections that arrive meanwhile; with
# many test programs coming and going, one of them would find no display.
number_file="$(mktemp)"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$number_file" >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; rm -f "$number_file"' EXIT
number=""
for _ in $(seq 1 600); do
  # The number is complete once its line has ended.
  if [ "$(wc -l <"$number_file")" -ge 1 ]; then
    number="$(tr -dc 0-9 <"$number_file")"
    break
  fi
  kill -0 "$xvfb_pid" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$number" ]; then
  echo "with-display: Xvfb did not start" >&2
  exit 1
fi

export DISPLAY=":${number}"
"$@"
