#!/usr/bin/env bash
# Runs a cross-built Windows program under Wine, as the build (vantrel-make-db)
# and ctest do through CMAKE_CROSSCOMPILING_EMULATOR:
#
#   scripts/windows/wine-run.sh PROGRAM.exe [ARGUMENTS...]
#
# - the SDK's DLLs and MinGW's C++ runtime are found through WINEPATH
#   (VANTREL_WINDOWS_SDK/bin; the program's own folder comes first anyway);
# - Wine's own prefix is ~/.cache/vantrel/wine unless WINEPREFIX says otherwise,
#   made on first use;
# - a crash ends the run instead of opening Wine's debugger, nothing is added
#   to this machine's desktop menus (winemenubuilder), and no run lasts
#   longer than VANTREL_WINE_TIMEOUT seconds (600): a qFatal in a window program
#   shows a box that nobody closes;
# - Wine passes no QT_* variable on, but hands WINEQT_X to the program as QT_X,
#   so each QT_* variable set here is passed that way.
set -euo pipefail
export WINEPREFIX=${WINEPREFIX:-$HOME/.cache/vantrel/wine}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-winedbg.exe=d;winemenubuilder.exe=d;mscoree=d;mshtml=d}
export WINEARCH=win64
# Wine's drive Z: is the root of this file system.
dirs=()
[ -n "${VANTREL_WINDOWS_SDK:-}" ] && dirs+=("$VANTREL_WINDOWS_SDK/bin")
dirs+=(/usr/lib/gcc/x86_64-w64-mingw32/*-posix /usr/x86_64-w64-mingw32/lib)
for d in "${dirs[@]}"; do
  [ -d "$d" ] || continue
  d="Z:$(cd "$d" && pwd)"
  WINEPATH="${WINEPATH:+$WINEPATH;}${d//\//\\}"
done
export WINEPATH
while IFS='=' read -r name value; do
  case $name in QT_*) export "WINE$name=$value" ;; esac
done < <(env)
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  # Once, by the first of the runs that start together.
  mkdir -p "$WINEPREFIX"
  flock "$WINEPREFIX/.made" sh -c \
    '[ -f "$WINEPREFIX/system.reg" ] || timeout 300 wineboot --init >/dev/null 2>&1; wineserver -w' || true
fi
exec timeout -k 10 "${VANTREL_WINE_TIMEOUT:-600}" wine "$@"
