# Sourced by the tests of this folder: a portable copy of Vantrel in a
# temporary folder, with a database of its own beside it, removed with the
# running program when the test ends.
#   portable_copy VANTREL MAKE_DB [SQL]   sets $work; SQL fills the database
#   start_vantrel                         sets $app
#   wait_for_main                         sets $main, the main window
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

# The main window comes after the splash's three seconds.
wait_for_main() {
  main=
  for _ in $(seq 200); do
    main=$(xdotool search --all --onlyvisible --pid "$app" --name '^Vantrel$' 2>/dev/null | head -1 || true)
    [ -n "$main" ] && return 0
    sleep 0.05
  done
  echo "the main window did not appear"
  cat "$work/out.log"
  exit 1
}
