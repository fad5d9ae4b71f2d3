#!/usr/bin/env bash
# with-display.sh COMMAND...: runs COMMAND on an X display of its own, a
# virtual screen of 1280x1024 at 96 dpi with the openbox window manager, as on
# a desktop (focus, frames and dialogs behave differently without one).
# VANTREL_SCREEN=WIDTHxHEIGHT gives the virtual screen another size.
set -euo pipefail
work=$(mktemp -d)
xvfb=
wm=
# Ends a process, and kills it outright when it has not gone within a second.
stop() {
  [ -n "$1" ] || return 0
  kill "$1" 2>/dev/null || return 0
  for _ in $(seq 20); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.05; done
  kill -9 "$1" 2>/dev/null || true
}
cleanup() {
  stop "$wm"
  stop "$xvfb"
  rm -rf "$work"
}
trap cleanup EXIT
# Xvfb picks a free display number itself and writes it to descriptor 5.
# Without -noreset it starts afresh whenever its last client leaves, and a
# look at the root window as openbox connects ends openbox.
Xvfb -displayfd 5 -screen 0 "${VANTREL_SCREEN:-1280x1024}x24" -dpi 96 -noreset -nolisten tcp \
  5>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { echo "with-display.sh: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -1 "$work/display")"
openbox >"$work/openbox.log" 2>&1 &
wm=$!
# openbox owns the screen once it names its window on the root window: it
# has taken the windows' mapping over by then, and frames what is mapped
# next. (Before, xprop says "no such atom on any window".)
wm_named() { [[ "$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null)" == *"window id #"* ]]; }
for _ in $(seq 200); do wm_named && break; sleep 0.05; done
if ! wm_named; then
  echo "with-display.sh: openbox did not start within 10 s: $(cat "$work/openbox.log")" >&2
  exit 1
fi
export QT_QPA_PLATFORM=xcb
# Into a file, not through the caller's pipes: a helper the desktop started
# for the program (a bus, a registry) may outlive it with them open.
status=0
"$@" >"$work/output" 2>&1 </dev/null || status=$?
cat "$work/output"
exit "$status"
