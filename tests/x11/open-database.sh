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

keys() { xdotool key --clearmodifiers --delay 60 "$@"; sleep 0.4; }
shot() { if [ -n "${VANTREL_SHOTS:-}" ]; then import -window root "$VANTREL_SHOTS/$1.png"; fi; }
fail() { echo "$*"; cat "$work/out.log"; exit 1; }
# The main window's title, once it is the one expected.
wait_for_title() {
  for _ in $(seq 100); do
    [ "$(xdotool getwindowname "$main" 2>/dev/null)" = "$1" ] && return 0
    sleep 0.05
  done
  fail "title '$(xdotool getwindowname "$main")', expected '$1'"
}
# A dialog of the program, by its title, made active.
wait_for_dialog() {
  for _ in $(seq 100); do
    dialog=$(xdotool search --all --onlyvisible --pid "$app" --name "$1" 2>/dev/null | head -1 || true)
    [ -n "$dialog" ] && { xdotool windowactivate --sync "$dialog" 2>/dev/null || true; sleep 0.4; return 0; }
    sleep 0.05
  done
  fail "no dialog '$1'"
}

start_vantrel
wait_for_main
sleep 0.5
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
sleep 0.5
shot 3-new-database
keys Return   # "Beginning of file, no current record"
[ "$(sqlite3 "$work/Acme.mdb" "SELECT count(*) FROM Strain")" = 0 ] || fail "Acme.mdb is not empty"

# The recent list: Alt+F, 1 is the file opened before this one.
keys alt+f
shot 4-file-menu
keys 1
wait_for_title "Vantrel - $work/Client.mdb"
end_app

# After a restart on the usual file, the list is there, the latest first.
start_vantrel
wait_for_main
sleep 0.5
keys alt+f
shot 5-file-menu-after-restart
keys 1
wait_for_title "Vantrel - $work/Client.mdb"
keys alt+f 2
wait_for_title "Vantrel - $work/Acme.mdb"
keys Return   # the empty table's message
end_app
echo "recent list: $(grep databases "$XDG_CONFIG_HOME/Vantrel/recent.ini")"

# A file named on the command line that is not there: Yes makes it.
(cd "$work" && exec ./vantrel "$work/New client.mdb") >"$work/out.log" 2>&1 &
app=$!
wait_for_dialog '^Vantrel$'
shot 6-create-question
keys Return
# The new file is empty: its first message comes as the window loads.
sleep 1
wait_for_dialog '^Vantrel$'
shot 7-empty-table-message
keys Return
wait_for_main_named() {
  for _ in $(seq 200); do
    main=$(xdotool search --all --onlyvisible --pid "$app" --name "^Vantrel - " 2>/dev/null | head -1 || true)
    [ -n "$main" ] && return 0
    sleep 0.05
  done
  fail "no main window naming the new file"
}
wait_for_main_named
wait_for_title "Vantrel - $work/New client.mdb"
[ "$(sqlite3 "$work/New client.mdb" "SELECT count(*) FROM Strain")" = 0 ] || fail "not made empty"
shot 8-created-from-command-line
end_app
echo "opened, made, listed and offered as expected"
