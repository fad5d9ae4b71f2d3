#!/usr/bin/env bash
# open-database.sh VANTREL MAKE_DB: on the X display in $DISPLAY (with a
# window manager), databases are opened and made from the File menu with the
# keyboard: Ctrl+O opens a client's file (the typing on show is stored
# first), File > New Database makes an empty one, the recent list opens a
# file again and is there after a restart, and a missing file named on the
# command line is offered for creation. Screenshots go to $VANTREL_SHOTS
# when it names a folder.
set -euo pipefail
. "$(dirname "$0")/portable-copy.sh"
portable_copy "$1" "$2" "
  INSERT INTO Strain (employer, job) VALUES ('Assembly', 'Fitter');
  INSERT INTO Strain (employer, job) VALUES ('Paint', 'Sprayer');"
"$2" "$work/Client.mdb" >/dev/null
sqlite3 "$work/Client.mdb" "INSERT INTO Strain (employer, job) VALUES ('Welding', 'Welder');"
# Settings of the run's own, not the caller's.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
mkdir -p "$HOME"

# The program takes keys in the order they come: what a key brings is
# waited for only when the keys after it go elsewhere (a dialog, a menu).
keys() { xdotool key --clearmodifiers --delay 60 "$@"; }
shot() { if [ -n "${VANTREL_SHOTS:-}" ]; then import -window root "$VANTREL_SHOTS/$1.png"; fi; }
fail() { echo "$*"; cat "$work/out.log"; exit 1; }
titled() { [ "$(xdotool getwindowname "$main" 2>/dev/null)" = "$1" ]; }
# The main window's title, once it is the one expected.
wait_for_title() {
  wait_until 20 "the title '$1' (it is '$(xdotool getwindowname "$main" 2>/dev/null)')" titled "$1"
}
# A shown window of the program by its title (any when empty), a popup
# (yes: a menu, which the window manager never frames) or not (no): its menus
# are named like the program too.
shown_window() {
  local id
  for id in $(xdotool search --all --onlyvisible --pid "$app" ${1:+--name "$1"} 2>/dev/null); do
    if [[ "$(xwininfo -id "$id" 2>/dev/null)" == *"Override Redirect State: $2"* ]]; then
      echo "$id"
      return 0
    fi
  done
  return 1
}
dialog_shown() { dialog=$(shown_window "$1" no); }
# A dialog of the program, by its title, made active; sets $dialog.
wait_for_dialog() {
  dialog=
  wait_until 20 "a dialog '$1'" dialog_shown "$1"
  xdotool windowactivate --sync "$dialog" 2>/dev/null || true
  wait_for_focus "$dialog"
}
dialog_gone() { [[ $'\n'"$(xdotool search --all --onlyvisible --pid "$app" 2>/dev/null)"$'\n' != *$'\n'"$1"$'\n'* ]]; }
# Until the dialog is off the screen and the main window has the keys again.
wait_for_dialog_closed() {
  wait_until 20 "the dialog $1 closing" dialog_gone "$1"
  wait_for_focus "$main"
}
menu_shown() { shown_window "" yes >/dev/null; }
wait_for_menu() { wait_until 20 "the $1 menu" menu_shown; }

start_vantrel
wait_for_main
wait_for_focus "$main"
# Typing in Department, then Ctrl+O: the typing is stored before the client's file opens.
keys End space n i g h t
keys ctrl+o
wait_for_dialog '^Open Database$'
shot 1-open-dialog
xdotool type --delay 20 "$work/Client.mdb"
keys Return
wait_for_title "Vantrel - $work/Client.mdb"
stored=$(sqlite3 "$work/Strain.mdb" "SELECT employer FROM Strain WHERE uniqueid = 1")
[ "$stored" = "Assembly night" ] || fail "stored '$stored' before the switch"
shot 2-client-open

# File > New Database (Alt+F, W): an empty file, and the empty table's message.
keys alt+f w
wait_for_dialog '^New Database$'
xdotool type --delay 20 "$work/Acme"
keys Return
wait_for_title "Vantrel - $work/Acme.mdb"
wait_for_dialog '^Vantrel$'   # "Beginning of file, no current record"
shot 3-new-database
keys Return
wait_for_dialog_closed "$dialog"
[ "$(sqlite3 "$work/Acme.mdb" "SELECT count(*) FROM Strain")" = 0 ] || fail "Acme.mdb is not empty"

# The recent list: Alt+F, 1 is the file opened before this one.
keys alt+f
wait_for_menu File
shot 4-file-menu
keys 1
wait_for_title "Vantrel - $work/Client.mdb"
end_app

# After a restart on the usual file, the list is there, the latest first.
start_vantrel
wait_for_main
wait_for_focus "$main"
keys alt+f
wait_for_menu File
shot 5-file-menu-after-restart
keys 1
wait_for_title "Vantrel - $work/Client.mdb"
keys alt+f 2
wait_for_title "Vantrel - $work/Acme.mdb"
wait_for_dialog '^Vantrel$'   # the empty table's message
keys Return
wait_for_dialog_closed "$dialog"
end_app
echo "recent list: $(grep databases "$XDG_CONFIG_HOME/Vantrel/recent.ini")"

# A file named on the command line that is not there: Yes makes it.
(cd "$work" && exec ./vantrel "$work/New client.mdb") >"$work/out.log" 2>&1 &
app=$!
wait_for_dialog '^Vantrel$'
shot 6-create-question
keys Return
question=$dialog
# The new file is empty: its first message comes as the window loads.
wait_until 20 "the question closing" dialog_gone "$question"
wait_for_dialog '^Vantrel$'
[ "$dialog" != "$question" ] || fail "the question is still there"
shot 7-empty-table-message
keys Return
main_named() {
  main=$(xdotool search --all --onlyvisible --pid "$app" --name "^Vantrel - " 2>/dev/null | head -1 || true)
  [ -n "$main" ]
}
wait_until 30 "a main window naming the new file" main_named
wait_for_title "Vantrel - $work/New client.mdb"
[ "$(sqlite3 "$work/New client.mdb" "SELECT count(*) FROM Strain")" = 0 ] || fail "not made empty"
shot 8-created-from-command-line
end_app
echo "opened, made, listed and offered as expected"
