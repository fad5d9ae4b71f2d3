#!/usr/bin/env bash
# accessibility.sh VANTREL MAKE_DB: on the X display in $DISPLAY, starts
# Vantrel with two analyses under a D-Bus session of its own with the
# accessibility bus, and reads its windows as a screen reader would
# (accessible_tree.py beside this script).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/portable-copy.sh"
portable_copy "$1" "$2" "
  INSERT INTO Strain (employer, job) VALUES ('Assembly', 'Fitter');
  INSERT INTO Strain (employer, job) VALUES ('Paint', 'Sprayer');"
export WORK="$work" HERE="$here"
dbus-run-session -- bash -c '
  /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
  bus=$!
  export QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
  (cd "$WORK" && exec ./vantrel) >/dev/null 2>&1 &
  app=$!
  status=0
  /usr/bin/python3 "$HERE/accessible_tree.py" || status=$?
  kill -9 $app 2>/dev/null
  # The launcher ends the accessibility bus it started.
  kill $bus 2>/dev/null
  exit $status' 2>&1 | grep -v "Failed to set fd limit"
exit "${PIPESTATUS[0]}"
