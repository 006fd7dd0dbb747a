#!/usr/bin/env bash
# Runs a command with an X server: the caller's, or a private Xvfb that is
# stopped afterwards. Without any X server the command still runs; tests
# that need one then report that no display could be opened.
# --private: a private Xvfb even when the caller has a display, for tests
# that move the real pointer and must not share the screen with others. It
# runs a window manager (openbox, when installed), as a desktop has, and
# the command starts once the manager has taken the screen.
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

# A display number that looks free is only claimed once Xvfb says it is
# ready on it; a server started beside ours that took the number first makes
# ours exit, and the next number is tried. (Xvfb's own search with -displayfd
# alone would probe every lower display, upsetting servers that run there.)
# -noreset: by default the server resets whenever its last client leaves, and
# drops the connections that arrive meanwhile; with many test programs coming
# and going, one of them would find no display.
number_file="$(mktemp)"
xvfb_pid=""
wm_pid=""
stop_xvfb() {
  if [ -n "$wm_pid" ]; then
    kill "$wm_pid" 2>/dev/null || true
    wait "$wm_pid" 2>/dev/null || true
  fi
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -f "$number_file"
}
trap stop_xvfb EXIT
number=""
for n in $(seq 90 130); do
  if [ -e "/tmp/.X${n}-lock" ] || [ -e "/tmp/.X11-unix/X${n}" ]; then
    continue
  fi
  : >"$number_file"
  Xvfb ":${n}" -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$number_file" >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 1 300); do
    if [ -n "$(tr -dc '0-9' <"$number_file")" ]; then
      number="$n"
      break
    fi
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  [ -n "$number" ] && break
  kill "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=""
done
if [ -z "$number" ]; then
  echo "with-display.sh: Xvfb did not start; running without it" >&2
  "$@"
  exit
fi

export DISPLAY=":${number}"
if [ "$private" -eq 1 ] && command -v openbox >/dev/null 2>&1 && command -v xprop >/dev/null 2>&1; then
  openbox --sm-disable >/dev/null 2>&1 &
  wm_pid=$!
  # A manager that runs names its check window on the root window.
  for _ in $(seq 1 100); do
    if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; then
      break
    fi
    if ! kill -0 "$wm_pid" 2>/dev/null; then
      echo "with-display.sh: openbox did not start; running without a window manager" >&2
      wm_pid=""
      break
    fi
    sleep 0.1
  done
fi
"$@"
