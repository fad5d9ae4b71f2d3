#!/usr/bin/env bash
# Starts the application RUNS times (5 by default) on the X display in
# $DISPLAY, which must have a window manager, and checks that some window of
# it is on the screen at every moment from the splash until the main window:
# by the timer, by a key and by a click on the splash's frame. Each run is
# ended after its check. Needs xdotool, and gcc with libx11-dev unless
# $HANDOVER_WATCH names a built tools/x11/handover-watch.c.
#   DISPLAY=:12 tools/check-splash-handover.sh [build-dir] [runs]
set -euo pipefail
usage() {
  echo "Usage: check-splash-handover.sh [BUILD-DIR] [RUNS]"
  sed -n '2,7s/^# \{0,1\}//p' "$0"
}
case "${1:-}" in
  -h | --help) usage; exit 0 ;;
  -*) echo "check-splash-handover.sh: unknown option '$1'" >&2
      echo "Try 'check-splash-handover.sh --help' for more information." >&2; exit 2 ;;
esac
[ $# -le 2 ] || { echo "check-splash-handover.sh: too many arguments" >&2; exit 2; }
if [ -n "${2:-}" ] && ! [[ $2 =~ ^[0-9]+$ ]]; then
  echo "check-splash-handover.sh: '$2' is not a number of runs" >&2; exit 2
fi
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
runs=${2:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
watch=${HANDOVER_WATCH:-}
if [ -z "$watch" ]; then
  watch="$work/handover-watch"
  gcc -O1 -o "$watch" "$root/tools/x11/handover-watch.c" -lX11
fi
# A copy of the application with two analyses, so that no message interrupts the start.
cp "$build/bin/vantrel" "$work/"
"$build/tools/vantrel-gen-db" "$work/Strain.mdb" 2 >/dev/null

failures=0
for trigger in timer key click; do
  for run in $(seq "$runs"); do
    "$watch" 6500 "${HANDOVER_GAP_MS:-5}" >"$work/watch.log" &
    watcher=$!
    sleep 0.2
    (cd "$work" && exec ./vantrel) >/dev/null 2>&1 &
    app=$!
    if [ "$trigger" != timer ]; then
      sleep 1.8
      if [ "$trigger" = key ]; then
        xdotool key a
      else
        # The splash's frame, left of the logo: its own area.
        splash=$(xdotool search --sync --onlyvisible --pid "$app" | head -1)
        eval "$(xdotool getwindowgeometry --shell "$splash")"
        xdotool mousemove $((X + 20)) $((Y + 170)) click 1
      fi
    fi
    if wait "$watcher"; then result=ok; else result=FAILED; failures=$((failures + 1)); fi
    echo "$trigger run $run: $result, $(tail -1 "$work/watch.log")"
    kill "$app" 2>/dev/null || true
    wait "$app" 2>/dev/null || true
  done
done
exit $((failures > 0))
