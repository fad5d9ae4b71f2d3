#!/usr/bin/env bash
# at-dpi.sh DPI LANG COMMAND...: on the X display in $DISPLAY (a window
# manager running), runs COMMAND as a desktop at DPI (Xft.dpi, as desktops
# set it for their scaling) in the session language LANG would.
set -euo pipefail
echo "Xft.dpi: $1" | xrdb -merge
trap 'echo "Xft.dpi: 96" | xrdb -merge' EXIT
export LANG=$2
unset LC_ALL LC_MESSAGES LANGUAGE
shift 2
"$@"
