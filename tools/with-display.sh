#!/usr/bin/env bash
# Runs a command with an X server: the caller's, or a private Xvfb that is
# stopped afterwards. Without any X server the command still runs; tests
# that need one then report that no display could be opened.
# --private: a private Xvfb even when the caller has a display, for tests
# that move the real pointer and must not share the screen with others.
set -euo pipefail

private=0
if [ "${1:-}" = "--private" ]; then
  private=1
  shift
fi

if ! command -v Xvfb >/dev/null 2>&1; then
  exec "$@"
fi
if [ -n "${DISPLAY:-}" ] && [ "$private" -eq 0 ]; then
  exec "$@"
fi

# Xvfb chooses a free display number itself and writes it once it accepts
# clients, so that servers started side by side never take the same one.
number_file="$(mktemp)"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$number_file" >/dev/null 2>&1 &
xvfb_pid=$!
stop_xvfb() {
  kill "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
  rm -f "$number_file"
}
trap stop_xvfb EXIT
number=""
for _ in $(seq 1 300); do
  number="$(tr -dc '0-9' <"$number_file")"
  [ -n "$number" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$number" ]; then
  echo "with-display.sh: Xvfb did not start; running without it" >&2
  "$@"
  exit
fi

export DISPLAY=":${number}"
"$@"
