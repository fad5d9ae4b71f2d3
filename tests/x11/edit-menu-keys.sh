#!/usr/bin/env bash
# edit-menu-keys.sh VANTREL MAKE_DB: on the X display in $DISPLAY (with a
# window manager), the Edit menu chosen from the keyboard acts on the field
# and the selection it had when the menu opened: Alt+E then C copies the
# selection, Alt+E then T cuts it, Alt+E then P replaces the selection with
# the clipboard; and the same items chosen with the mouse. Checked through
# the row the program stores.
set -euo pipefail
. "$(dirname "$0")/portable-copy.sh"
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
# (the window manager gives it the focus as it maps it)
sleep 0.5

keys() { xdotool key --clearmodifiers --delay 60 "$@"; sleep 0.3; }

# Focus starts in Department; Tab goes to Date, then Job Title, then Analyst.
keys ctrl+a alt+e c          # copy "Assembly"
keys Tab Tab                 # Job Title
keys ctrl+a alt+e p          # "Fitter" becomes "Assembly"
keys shift+Tab shift+Tab     # back to Department
keys End shift+Left shift+Left shift+Left alt+e t   # cut "bly"
keys Tab Tab Tab             # Analyst
keys End alt+e p             # "J. Smith" + "bly"
# The same menu with the mouse: Edit is the menu bar's second title, and its
# items stand one under the other (positions at 96 dpi).
menu_item() {
  xdotool mousemove --window "$main" 48 8 click 1
  sleep 0.4
  xdotool mousemove --window "$main" 70 $((8 + 19 * $1 + 3)) click 1
  sleep 0.3
}
keys shift+Tab shift+Tab     # Date
keys ctrl+a
menu_item 2                  # Copy "2026-01-05"
keys Tab Tab Tab             # Job Task
keys ctrl+a
menu_item 3                  # Paste over "Fit covers"
# Jobs > Next stores the row and moves on.
keys alt+j x
sleep 0.5

row=$(sqlite3 -separator '|' "$work/Strain.mdb" \
  "SELECT employer, job, analyst, task FROM Strain ORDER BY uniqueid LIMIT 1")
expected='Assem|Assembly|J. Smithbly|2026-01-05'
if [ "$row" != "$expected" ]; then
  echo "stored row: '$row', expected '$expected'"
  exit 1
fi
echo "stored row: '$row' as expected"
