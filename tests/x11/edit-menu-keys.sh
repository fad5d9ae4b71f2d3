#!/usr/bin/env bash
# edit-menu-keys.sh VANTREL MAKE_DB: on the X display in $DISPLAY (with a
# window manager), the Edit menu chosen from the keyboard acts on the field
# and the selection it had when the menu opened: Alt+E then C copies the
# selection, Alt+E then T cuts it, Alt+E then P replaces the selection with
# the clipboard; and the same items chosen with the mouse. The fields and the
# menu's items are found by name on the accessibility bus (edit_menu.py
# beside this script drives them); checked through the row the program stores.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# In a D-Bus session of its own, with the accessibility bus.
if [ -z "${VANTREL_EDIT_MENU_SESSION:-}" ]; then
  set +e
  VANTREL_EDIT_MENU_SESSION=1 dbus-run-session -- "$here/edit-menu-keys.sh" "$@" 2>&1 |
    grep -v "Failed to set fd limit"
  exit "${PIPESTATUS[0]}"
fi
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
bus=$!
export QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
. "$here/portable-copy.sh"
# The launcher ends the accessibility bus it started.
trap 'end_copy; kill $bus 2>/dev/null || true' EXIT
portable_copy "$1" "$2" "
  INSERT INTO Strain (employer, job, task, date, analyst)
    VALUES ('Assembly', 'Fitter', 'Fit covers', '2026-01-05', 'J. Smith');
  INSERT INTO Strain (employer, job, task, date, analyst)
    VALUES ('Paint', 'Sprayer', 'Spray doors', '2026-01-06', 'A. Jones');"
start_vantrel
# The splash first, with no name a task switcher could list.
splash=
for _ in $(seq 100); do
  splash=$(xdotool search --onlyvisible --pid "$app" 2>/dev/null | head -1 || true)
  [ -n "$splash" ] && break
  sleep 0.05
done
[ -n "$splash" ] || { echo "no window appeared"; cat "$work/out.log"; exit 1; }
if [ -n "$(xdotool getwindowname "$splash")" ]; then
  echo "the splash is named '$(xdotool getwindowname "$splash")'"
  exit 1
fi
wait_for_main
/usr/bin/python3 "$here/edit_menu.py" || { cat "$work/out.log"; exit 1; }

# Jobs > Next has moved on to the second row: the first is stored.
row=$(sqlite3 -separator '|' "$work/Strain.mdb" \
  "SELECT employer, job, analyst, task FROM Strain ORDER BY uniqueid LIMIT 1")
expected='Assem|Assembly|J. Smithbly|2026-01-05'
if [ "$row" != "$expected" ]; then
  echo "stored row: '$row', expected '$expected'"
  exit 1
fi
echo "stored row: '$row' as expected"
