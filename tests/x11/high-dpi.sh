#!/usr/bin/env bash
# high-dpi.sh VANTREL MAKE_DB: on the X display in $DISPLAY (with a window
# manager), the main window at a desktop's 192 dpi (Xft.dpi, as desktops set
# for 200 % scaling) is twice as wide and twice as high as at 96 dpi: the
# window keeps its proportions instead of shrinking to a quarter.
set -euo pipefail
. "$(dirname "$0")/portable-copy.sh"
portable_copy "$1" "$2" "INSERT INTO Strain (employer) VALUES ('Assembly')"
restore_dpi() {
  echo "Xft.dpi: 96" | xrdb -merge
  end_copy
}
trap restore_dpi EXIT

framed() { [[ "$(xprop -id "$main" _NET_FRAME_EXTENTS 2>/dev/null)" == *=* ]]; }
# Prints the width and height of the main window started at a given dpi,
# once the window manager has framed it.
main_size() {
  echo "Xft.dpi: $1" | xrdb -merge
  start_vantrel
  wait_for_main >&2
  wait_until 20 "the main window framed" framed >&2
  eval "$(xdotool getwindowgeometry --shell "$main")"
  echo "$WIDTH $HEIGHT"
  end_app
}

read -r w96 h96 < <(main_size 96) || true
read -r w192 h192 < <(main_size 192) || true
[ -n "${w96:-}" ] && [ -n "${w192:-}" ] || { echo "no size at 96 or at 192 dpi"; exit 1; }
echo "96 dpi: ${w96}x${h96}; 192 dpi: ${w192}x${h192}"
# Twice, give or take the rounding of each control and the menu bar's font.
awk -v a="$w96" -v b="$w192" -v c="$h96" -v d="$h192" 'BEGIN {
  rw = b / a; rh = d / c
  if (rw < 1.95 || rw > 2.05 || rh < 1.9 || rh > 2.1) {
    printf "scaled %.3f wide and %.3f high, not twice\n", rw, rh; exit 1 }
}'
