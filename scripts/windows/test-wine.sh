#!/usr/bin/env bash
# The Windows build tried under Wine, after the Linux suite:
#
#   scripts/windows/test-wine.sh [BUILD]
#
# BUILD is the Windows build folder made with VANTREL_WINDOWS_TESTS=ON
# (scripts/build-windows.sh; build-windows/ by default). In a fresh Wine
# prefix of its own it
# 1. runs every test program of BUILD/tests on the offscreen platform: the
#    model, data, store and window tests, the team database's against a
#    PostgreSQL test server of this run reached over TCP (Wine has no Unix
#    sockets); each program once, whole, with a time limit;
# 2. when BUILD holds the installer (Vantrel-<version>-setup.exe), tries it
#    with scripts/windows/test-installer.sh: silently installed into fresh
#    prefixes, the installed vantrel.exe run with --help, --score-jobs and
#    --export-csv on files made there, its main window opened from the Start
#    menu on the X display with its window manager (screenshots in
#    BUILD/screenshots/), a silent uninstall that leaves no program file.
# A summary goes to stdout and BUILD/wine-tests.txt; the exit status is 1 when
# anything failed. VANTREL_WINDOWS_SDK names the SDK (else sdk.sh finds it);
# VANTREL_WINE_DISPLAY an X display to use (else one is started here, with
# openbox); VANTREL_WINE_TEST_TIMEOUT the seconds a test program may take (900).
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build-windows}" && pwd)
sdk=${VANTREL_WINDOWS_SDK:-$("$root/scripts/windows/sdk.sh")}
export VANTREL_WINDOWS_SDK=$sdk
run="$root/scripts/windows/wine-run.sh"
summary=$build/wine-tests.txt
logs=$build/wine-logs
work=$(mktemp -d /tmp/vantrel-wine-XXXXXX)
started=$(date +%s)
pids=()
failed=0

say() { echo "$*" | tee -a "$summary"; }
cleanup() {
  WINEPREFIX=$work/prefix wineserver -k >/dev/null 2>&1 || true
  WINEPREFIX=$work/installed wineserver -k >/dev/null 2>&1 || true
  [ -d "$work/pg" ] && "$root/scripts/pg-test-server.sh" stop "$work/pg" >/dev/null 2>&1
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
: >"$summary"
rm -rf "$logs"
mkdir -p "$logs"

# An X display: Wine's desktop needs one even for offscreen programs.
if [ -n "${VANTREL_WINE_DISPLAY:-}" ]; then
  export DISPLAY=$VANTREL_WINE_DISPLAY
else
  for n in $(seq 90 130); do
    [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ] && continue
    Xvfb ":$n" -screen 0 1366x768x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
    pids+=($!)
    for _ in $(seq 50); do [ -e /tmp/.X11-unix/X$n ] && break; sleep 0.1; done
    export DISPLAY=:$n
    break
  done
  openbox >"$work/openbox.log" 2>&1 &
  pids+=($!)
fi

# The team database's server, on a free port of this machine (it runs as
# another user, who must reach its folder in ours).
chmod 755 "$work"
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
if ! VANTREL_PG_TCP_PORT=$port "$root/scripts/pg-test-server.sh" start "$work/pg" >"$work/pg.log" 2>&1; then
  say "The PostgreSQL test server did not start:"; cat "$work/pg.log"; exit 1
fi

export WINEPREFIX=$work/prefix
# The offscreen platform reads the fonts of one folder: the Linux tests'
# (Liberation, which the windows ask for, and DejaVu, fontconfig's default).
mkdir -p "$work/fonts"
ln -s /usr/share/fonts/truetype/liberation/*.ttf /usr/share/fonts/truetype/dejavu/*.ttf \
  "$work/fonts/" 2>/dev/null
export QT_QPA_PLATFORM=offscreen QT_QPA_FONTDIR="Z:${work//\//\\}\\fonts"
export QT_PLUGIN_PATH="Z:${sdk//\//\\}\\plugins"
export VANTREL_TEST_PGHOST=127.0.0.1 VANTREL_TEST_PGPORT=$port
# The prefix is made once, before the programs run. Its regional settings
# give A4, the paper of the Linux tests' locale (Wine's en_US would give Letter).
timeout 300 "$run" reg add 'HKCU\Control Panel\International' /v iPaperSize /t REG_SZ /d 9 /f \
  >/dev/null 2>&1

say "Tests under Wine ($(wine --version 2>/dev/null)), $(date -u +%FT%TZ)"
total_pass=0 total_skip=0 total_fail=0
# Qt's own texts in Spanish are Debian's (the SDK has none): the test
# programs find them, and the SDK's plugins, through a qt.conf of their own.
printf '[Paths]\nPrefix=Z:%s\nTranslations=Z:/usr/share/qt6/translations\n' "$sdk" \
  >"$build/tests/qt.conf"

# Each program once; the translation tests once for each session language,
# as ctest runs them (Wine takes the language of Windows from LANG).
runs=()
for exe in "$build"/tests/*_tests.exe; do
  case $(basename "$exe") in
    translation_tests.exe)
      runs+=("translation.es_ES|$exe|es_ES.UTF-8|SpanishSession.*"
        "translation.C|$exe|C|EnglishSession.*") ;;
    *) runs+=("$(basename "$exe" .exe)|$exe|${LANG:-C.UTF-8}|*") ;;
  esac
done
for entry in "${runs[@]}"; do
  IFS='|' read -r name exe lang filter <<<"$entry"
  log=$work/$name.log
  t0=$(date +%s)
  (cd "$build/tests" && LANG=$lang LC_ALL= LANGUAGE= \
    VANTREL_WINE_TIMEOUT=${VANTREL_WINE_TEST_TIMEOUT:-900} \
    "$run" "$exe" --gtest_brief=1 --gtest_color=no "--gtest_filter=$filter") >"$log" 2>&1
  status=$?
  seconds=$(($(date +%s) - t0))
  tr -d '\r' <"$log" >"$logs/$name.txt"
  log=$logs/$name.txt
  pass=$(sed -n 's/^\[  PASSED  \] \([0-9]*\) test.*/\1/p' "$log" | tail -1)
  skip=$(sed -n 's/^\[  SKIPPED \] \([0-9]*\) test.*/\1/p' "$log" | tail -1)
  fail=$(grep -E '^\[  FAILED  \] [A-Za-z]' "$log" | sed 's/ (.*//' | sort -u | wc -l)
  pass=${pass:-0} skip=${skip:-0} fail=${fail:-0}
  total_pass=$((total_pass + pass)) total_skip=$((total_skip + skip)) total_fail=$((total_fail + fail))
  verdict=ok
  if [ "$status" -ne 0 ] || [ "$fail" -ne 0 ] || [ "$pass" -eq 0 -a "$skip" -eq 0 ]; then
    verdict="FAILED (exit $status)"
    failed=1
  fi
  say "$(printf '%-28s %4d passed %3d skipped %3d failed %4ds  %s' "$name" "$pass" "$skip" "$fail" "$seconds" "$verdict")"
  # Each skip with its reason, each failure with its message.
  awk '/: Skipped$/ { getline why; print "    skipped: " why }' "$log" | sort | uniq -c |
    sed 's/^ *\([0-9]*\) /    \1x /' | tee -a "$summary"
  if [ "$verdict" != ok ]; then
    grep -E '^\[  FAILED  \] [A-Za-z]' "$log" | sed 's/ (.*//' | sort -u | sed 's/^/    /' |
      tee -a "$summary"
    grep -A6 -E 'Failure$|page fault|Unhandled exception' "$log" | head -40 | sed 's/^/      /'
  fi
done
say "All test programs: $total_pass passed, $total_skip skipped, $total_fail failed, $(($(date +%s) - started)) s"

"$root/scripts/pg-test-server.sh" stop "$work/pg" >/dev/null 2>&1
rm -rf "$work/pg"

# The installer, when the build made one.
setup=$(ls "$build"/Vantrel-*-setup.exe 2>/dev/null | head -1)
if [ -z "$setup" ]; then
  say "No installer in $build: the installed program was not tried."
else
  say "The installer, $(basename "$setup") ($(du -h "$setup" | cut -f1)):"
  t0=$(date +%s)
  VANTREL_WINDOWS_BUILD_DIR=$build "$root/scripts/windows/test-installer.sh" "$setup" \
    >"$logs/installer.txt" 2>&1
  status=$?
  sed 's/^/    /' "$logs/installer.txt" | tee -a "$summary"
  say "    $(($(date +%s) - t0)) s"
  [ "$status" -eq 0 ] || failed=1
fi

say "Under Wine: $(($(date +%s) - started)) s in all"
exit $failed
