# Sourced by the tests of this folder: a portable copy of Vantrel in a
# temporary folder, with a database of its own beside it, removed with the
# running program when the test ends.
#   portable_copy VANTREL MAKE_DB [SQL]   sets $work; SQL fills the database
#   start_vantrel                         sets $app
#   wait_for_main                         sets $main, the main window
#   wait_until SECONDS WHAT COMMAND...    runs COMMAND until it succeeds
#   wait_for_focus WINDOW                 until WINDOW has the keyboard
#   end_app                               ends the program
work=
app=
# Ends the program, outright when it has not gone within a second.
end_app() {
  if [ -n "$app" ]; then
    kill "$app" 2>/dev/null || true
    for _ in $(seq 20); do kill -0 "$app" 2>/dev/null || break; sleep 0.05; done
    kill -9 "$app" 2>/dev/null || true
  fi
  app=
}
end_copy() {
  end_app
  if [ -n "$work" ]; then rm -rf "$work"; fi
}
trap end_copy EXIT

portable_copy() {
  work=$(mktemp -d)
  cp "$1" "$work/vantrel"
  "$2" "$work/Strain.mdb" >/dev/null
  if [ -n "${3:-}" ]; then sqlite3 "$work/Strain.mdb" "$3"; fi
}

start_vantrel() {
  (cd "$work" && exec ./vantrel) >"$work/out.log" 2>&1 &
  app=$!
}

# Runs COMMAND until it succeeds; after SECONDS, ends the test with WHAT
# and the program's output.
wait_until() {
  local seconds=$1 what=$2
  shift 2
  local deadline=$((SECONDS + seconds))
  until "$@"; do
    if [ "$SECONDS" -ge "$deadline" ]; then
      echo "not seen within $seconds s: $what"
      if [ -f "$work/out.log" ]; then cat "$work/out.log"; fi
      exit 1
    fi
    sleep 0.05
  done
}

main_shown() {
  main=$(xdotool search --all --onlyvisible --pid "$app" --name '^Vantrel$' 2>/dev/null | head -1 || true)
  [ -n "$main" ]
}
# The main window comes after the splash's three seconds.
wait_for_main() {
  main=
  wait_until 30 "the main window" main_shown
}

has_focus() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }
# Keys typed from then on go to WINDOW (the window manager gives a window
# the focus as it maps it).
wait_for_focus() {
  wait_until 20 "the focus in window $1 ('$(xdotool getwindowname "$1" 2>/dev/null)')" has_focus "$1"
}
