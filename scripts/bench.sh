#!/usr/bin/env bash
# Builds an optimised tree and runs every benchmark; ends with one "goal" line per target.
# The table store's benchmarks run on a 1,000,000-row Strain.mdb and the windows'
# on 1,000,000 and 10,000,000 rows, on an X display of their own (Xvfb with
# openbox). The team database's run on 1,000,000 rows on a throw-away local
# PostgreSQL server, started here with a server's usual durability. The files
# are generated once into the temporary folder (vantrel-bench/) and reused.
# Arguments go to run-benchmarks (--rows N, --file PATH).
# DB Browser for SQLite (sqlitebrowser) is the peer the browser is timed
# against; it is installed here when missing and possible, else its line is skipped.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export VANTREL_BUILD_DIR=${VANTREL_BUILD_DIR:-$root/build-release}
export VANTREL_BUILD_TYPE=Release
"$root/scripts/deps.sh"
"$root/scripts/build.sh" --target benchmarks
status=0
"$VANTREL_BUILD_DIR/bench/run-benchmarks" "$@" || status=$?

pg_dir=$(mktemp -d "${TMPDIR:-/tmp}/vantrel-bench-pg-XXXXXX")
stop_pg() { "$root/scripts/pg-test-server.sh" stop "$pg_dir" >/dev/null 2>&1 || true; }
trap stop_pg EXIT
echo
echo "== the team database on a local PostgreSQL server =="
if VANTREL_PG_DURABLE=1 "$root/scripts/pg-test-server.sh" start "$pg_dir"; then
  "$VANTREL_BUILD_DIR/bench/run-postgres-benchmark" --host "$pg_dir" || status=$?
else
  echo "bench.sh: the PostgreSQL server did not start; no team database figures"
  status=1
fi
stop_pg

if ! command -v sqlitebrowser >/dev/null && [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends sqlitebrowser \
    >/dev/null || echo "bench.sh: could not install sqlitebrowser; no peer figures"
fi

# A display of our own: the first free number from 90 on.
display=90
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do
  display=$((display + 1))
done
# -noreset: a look at the root window as openbox connects would end openbox.
Xvfb ":$display" -screen 0 1280x1024x24 -dpi 96 -noreset -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $wm $xvfb 2>/dev/null || true; stop_pg' EXIT
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done
[ -e "/tmp/.X11-unix/X$display" ] || { echo "bench.sh: Xvfb did not start on :$display"; exit 1; }
DISPLAY=":$display" openbox >/dev/null 2>&1 &
wm=$!
# openbox owns the screen once it names itself on the root window.
wm_named() { [[ "$(DISPLAY=":$display" xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null)" == *"window id #"* ]]; }
for _ in $(seq 100); do wm_named && break; sleep 0.1; done
wm_named || { echo "bench.sh: openbox did not start on :$display within 10 s"; exit 1; }

for rows in 1000000 10000000; do
  echo
  echo "== the windows on $rows rows =="
  DISPLAY=":$display" QT_QPA_PLATFORM=xcb "$VANTREL_BUILD_DIR/bench/run-browser-benchmark" \
    --rows "$rows" || status=$?
done

# The jobs window of the Revised Strain Index over 10,000 and 100,000 stored jobs.
echo
DISPLAY=":$display" QT_QPA_PLATFORM=xcb "$VANTREL_BUILD_DIR/bench/run-jobs-window-benchmark" ||
  status=$?

# CSV export of the 1,000,000-row table, beside the sqlite3 shell.
"$VANTREL_BUILD_DIR/bench/run-export-benchmark" "$@" || status=$?

# --score-jobs on 1,000,000 sub-tasks, beside --export-csv of the 1,000,000-row table.
"$VANTREL_BUILD_DIR/bench/run-score-jobs-benchmark" "$@" || status=$?

# The text/number conversions, per call.
"$VANTREL_BUILD_DIR/bench/run-conversions-benchmark" || status=$?

# Recomputing a job of the Revised Strain Index after one keystroke.
"$VANTREL_BUILD_DIR/bench/run-job-scores-benchmark" || status=$?

# The timing window's video: a frame step and a one-hour clip's open, to painted; on two cores too.
echo
DISPLAY=":$display" QT_QPA_PLATFORM=xcb "$VANTREL_BUILD_DIR/bench/run-video-benchmark" || status=$?

# The timing window's timeline painting 2,000 marks.
"$VANTREL_BUILD_DIR/bench/run-timeline-benchmark" || status=$?

# The motion suggestion on synthetic clips made with ffmpeg: accuracy, speed on two cores, memory.
echo
"$VANTREL_BUILD_DIR/bench/run-motion-benchmark" || status=$?
exit $status
