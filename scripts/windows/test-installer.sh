#!/usr/bin/env bash
# Tries the Windows installer under Wine as an analyst would, in a fresh Wine
# prefix of its own:
#
#   scripts/windows/test-installer.sh [build-windows/Vantrel-<version>-setup.exe]
#
# installs it silently (for everyone, then for the analyst alone, each in a
# prefix of its own), runs the installed vantrel.exe (--help, --version,
# --export-csv), starts it from its Start menu entry and waits for its window
# (a screenshot lands in build-windows/screenshots/), then uninstalls it
# silently and checks that no program file, menu entry or registration is
# left while the analyst's data is. The window needs an X display: $DISPLAY,
# or an Xvfb with openbox of its own when none is set. Ends with
# "N passed, N failed"; exits 1 when a check failed.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${VANTREL_WINDOWS_BUILD_DIR:-$root/build-windows}
setup=${1:-$(ls "$build"/Vantrel-*-setup.exe | head -n1)}
version=$(basename "$setup" | sed -E 's/^Vantrel-(.*)-setup\.exe$/\1/')
shots=$build/screenshots
mkdir -p "$shots"

work=$(mktemp -d /tmp/vantrel-installer.XXXXXX)
export WINEARCH=win64 WINEDEBUG=-all
export WINEDLLOVERRIDES="winedbg.exe=d;winemenubuilder.exe=d;mscoree=d;mshtml=d"
xpids=()
cleanup() {
  timeout 30 wineserver -k >/dev/null 2>&1 || true
  for p in "${xpids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

if [ -z "${DISPLAY:-}" ]; then
  exec 7<> <(:)
  Xvfb -displayfd 7 -screen 0 1366x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xpids+=($!)
  read -r -t 30 number <&7
  export DISPLAY=:$number
  openbox >"$work/openbox.log" 2>&1 &
  xpids+=($!)
fi

passed=0
failed=0
check() { # check NAME COMMAND...: one line per check
  if "${@:2}"; then
    echo "ok: $1"
    passed=$((passed + 1))
  else
    echo "FAILED: $1"
    failed=$((failed + 1))
  fi
}
w() { timeout "${VANTREL_WINE_TIMEOUT:-120}" wine "$@" 2>/dev/null; }
not() { ! "$@" >/dev/null 2>&1; }
quiet() { "$@" >/dev/null; }
opens_with_access() { w reg query "$hive\\Software\\Classes\\.mdb" /ve | grep -q 'REG_SZ *Access.MDBFile'; }
user=$(id -un) # Wine's user folder is named after the Unix user

# try MODE: one install, use and uninstall in a fresh Wine prefix; for
# everyone (Program Files, HKLM; Wine's user is an administrator) or for the
# analyst alone (their own Programs folder, HKCU). The window is opened once.
try() {
  local mode=$1 c program menu exe reg hive window data
  export WINEPREFIX=$work/prefix-$mode
  timeout 300 wineboot --init >/dev/null 2>&1
  timeout 60 wineserver -w
  c=$WINEPREFIX/drive_c
  if [ "$mode" = AllUsers ]; then
    program=$c/Program\ Files/Vantrel
    menu=$c/ProgramData/Microsoft/Windows/Start\ Menu/Programs/Vantrel.lnk
    exe='C:\Program Files\Vantrel\vantrel.exe'
    reg=$WINEPREFIX/system.reg hive=HKLM
  else
    program=$c/users/$user/AppData/Local/Programs/Vantrel
    menu=$c/users/$user/AppData/Roaming/Microsoft/Windows/Start\ Menu/Programs/Vantrel.lnk
    exe="C:\\users\\$user\\AppData\\Local\\Programs\\Vantrel\\vantrel.exe"
    reg=$WINEPREFIX/user.reg hive=HKCU
  fi

  # As on a computer with Access: .mdb opens with Access's program.
  w reg add "$hive\\Software\\Classes\\.mdb" /ve /d Access.MDBFile /f >/dev/null
  check "$mode: installs silently (/$mode /S)" w "$setup" "/$mode" /S
  timeout 60 wineserver -w
  check "$mode: vantrel.exe is installed" test -f "$program/vantrel.exe"
  check "$mode: the empty database is in share/vantrel" test -f "$program/share/vantrel/Strain.mdb"
  check "$mode: the Start menu entry is there" test -f "$menu"
  check "$mode: Vantrel.Database is registered" grep -q 'Vantrel.Database' "$reg"
  check "$mode: Vantrel is offered for .mdb" quiet w reg query "$hive\\Software\\Classes\\.mdb\\OpenWithProgids" /v Vantrel.Database
  check "$mode: .mdb still opens with Access's program" opens_with_access

  (cd "$work" && w "$exe" --help >"$work/help.txt" 2>&1) || true
  check "$mode: vantrel.exe --help answers" grep -q '^Usage: vantrel' "$work/help.txt"
  (cd "$work" && w "$exe" --version >"$work/version.txt" 2>&1) || true
  check "$mode: vantrel.exe --version says $version" grep -q "^vantrel $version" "$work/version.txt"
  rm -f "$c/users/Public/analyses.csv"
  (cd "$work" && w "$exe" --export-csv 'C:\users\Public\analyses.csv' >"$work/export.txt" 2>&1) || true
  check "$mode: vantrel.exe --export-csv writes the file" grep -q 'uniqueid,employer' "$c/users/Public/analyses.csv"

  # Files made for the run: the installed empty database with two analyses
  # (one name beyond ASCII), and a jobs file to score.
  made=$c/users/Public
  cp "$program/share/vantrel/Strain.mdb" "$made/made.mdb"
  python3 - "$made/made.mdb" <<'EOF'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.executemany("INSERT INTO Strain (employer, job, task) VALUES (?, ?, ?)",
               [("Acme", "Fitter", "Screw caps"), ("\u00dcmlaut GmbH", "Packer", "Boxes")])
db.commit()
EOF
  (cd "$work" && w "$exe" --database 'C:\users\Public\made.mdb' --export-csv 'C:\users\Public\made.csv' \
    >"$work/made.txt" 2>&1) || true
  check "$mode: --export-csv writes the analyses of a database made for the run" \
    grep -q '^[0-9]*,Acme,Fitter,Screw caps' "$made/made.csv"
  check "$mode: ... names beyond ASCII in UTF-8" grep -q "$(printf '\xc3\x9cmlaut GmbH')" "$made/made.csv"
  printf '%s\r\n' 'job,task,task_hours,subtask,intensity,efforts_per_minute,seconds_per_exertion,posture,posture_degrees' \
    'Cell 1,Insert,7.5,press,0.3,10,2.5,extension,20' 'Cell 1,Insert,7.5,stack,0.5,4,5,extension,50' \
    'Cell 1,Label,0.5,peel,0.2,6,1.5,flexion,15' >"$made/jobs.csv"
  rm -f "$made/scored.csv"
  (cd "$work" && w "$exe" --score-jobs 'C:\users\Public\jobs.csv' 'C:\users\Public\scored.csv' \
    >"$work/scored.txt" 2>&1) || true
  check "$mode: --score-jobs scores every sub-task" \
    test "$(grep -c '^Cell 1,' "$made/scored.csv" 2>/dev/null)" = 3
  # The same figures as the Linux program's, when its build is there.
  linux=${VANTREL_LINUX_PROGRAM:-$root/build/bin/vantrel}
  if [ -x "$linux" ]; then
    "$linux" --score-jobs "$made/jobs.csv" "$work/scored-linux.csv" >/dev/null 2>&1 || true
    check "$mode: ... with the Linux program's figures, to the last digit" \
      cmp -s "$made/scored.csv" "$work/scored-linux.csv"
  fi

  if [ "$mode" = AllUsers ]; then
    # The Start menu's command, and the window it opens.
    (cd "$work" && w start /unix "$menu") || true
    window=
    for _ in $(seq 1 60); do
      window=$(xdotool search --onlyvisible --name '^Vantrel$' 2>/dev/null | head -n1 || true)
      [ -n "$window" ] && break
      sleep 0.5
    done
    check "$mode: the Start menu entry opens Vantrel's window" test -n "$window"
    sleep 2
    import -window root "$shots/installed-start.png" 2>/dev/null || true
    # The empty database says so in a box first; Enter closes it.
    xdotool key Return 2>/dev/null || true
    sleep 2
    import -window root "$shots/installed-main-window.png" 2>/dev/null || true
    timeout 30 wineserver -k >/dev/null 2>&1 || true
    timeout 30 wineserver -w || true
  fi
  data=$(find "$c/users" -path '*/AppData/Roaming/Vantrel/Strain.mdb' -print -quit)
  check "$mode: the analyst's database is made in %APPDATA%\\Vantrel" test -n "$data"

  check "$mode: uninstalls silently" w "${exe%vantrel.exe}uninstall.exe" "/$mode" /S
  timeout 60 wineserver -w
  check "$mode: no program file is left" test ! -e "$program"
  check "$mode: no Start menu entry is left" test ! -e "$menu"
  check "$mode: .mdb still opens with Access's program after" opens_with_access
  check "$mode: no registration is left" not grep -qi -e 'Vantrel.Database' -e 'Uninstall.*Vantrel' "$reg"
  check "$mode: the analyst's database stays" test -f "$data"
}

try AllUsers
try CurrentUser

echo "screenshots: $shots"
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
