#!/usr/bin/env bash
# browser-fits.sh VANTREL MAKE_DB: on the X display in $DISPLAY (a window
# manager running), opens Browse Database at 96, 144 and 192 dpi (Xft.dpi, as
# desktops set it for 100, 150 and 200 % scaling), twice at each, and checks
# that the window, its frame and title bar included, lies on the screen.
# With SCREENSHOTS=DIR it leaves a picture of each opening there.
set -euo pipefail
. "$(dirname "$0")/portable-copy.sh"
portable_copy "$1" "$2" "INSERT INTO Strain (employer, job, task, strainindex) VALUES
  ('Assembly', 'Fitter', 'Screw caps', '40.5'), ('Packing', 'Packer', 'Fold boxes', '2.25')"
restore_dpi() {
  echo "Xft.dpi: 96" | xrdb -merge
  end_copy
}
trap restore_dpi EXIT
read -r screen_w screen_h < <(xdpyinfo | awk '/dimensions:/ { split($2, s, "x"); print s[1], s[2] }')
failures=0

# The browser's outer rectangle: its inner area from xwininfo and the frame
# the window manager announces.
outer() {
  local id=$1 x y w h extents l r t b
  eval "$(xwininfo -id "$id" | awk '/Absolute upper-left X/ {print "x=" $4}
    /Absolute upper-left Y/ {print "y=" $4} /Width:/ {print "w=" $2} /Height:/ {print "h=" $2}')"
  extents=$(xprop -id "$id" _NET_FRAME_EXTENTS | grep -o '[0-9, ]*$' | tr -d ' ')
  IFS=, read -r l r t b <<<"${extents:-0,0,0,0}"
  echo "$((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))"
}

on_screen() {
  [ "$ox" -ge 0 ] && [ "$oy" -ge 0 ] && [ $((ox + ow)) -le "$screen_w" ] &&
    [ $((oy + oh)) -le "$screen_h" ]
}
# Framed by the window manager and fitted to its frame by the program.
placed() {
  [[ "$(xprop -id "$win" _NET_FRAME_EXTENTS 2>/dev/null)" == *=* ]] || return 1
  read -r ox oy ow oh < <(outer "$win")
  on_screen
}

browser_window() {
  for _ in $(seq 200); do
    win=$(xdotool search --all --onlyvisible --pid "$app" --name '^Vantrel Job Database$' 2>/dev/null |
      head -1 || true)
    [ -n "$win" ] && return 0
    sleep 0.05
  done
  echo "the browser did not open"
  return 1
}

for dpi in 96 144 192; do
  echo "Xft.dpi: $dpi" | xrdb -merge
  start_vantrel
  wait_for_main
  for opening in 1 2; do
    xdotool windowactivate --sync "$main" key --clearmodifiers alt+b
    browser_window || { failures=$((failures + 1)); continue; }
    # The window manager frames it, then the program fits it to the frame.
    deadline=$((SECONDS + 10))
    until placed || [ "$SECONDS" -ge "$deadline" ]; do sleep 0.05; done
    read -r ox oy ow oh < <(outer "$win")
    echo "$dpi dpi, opening $opening: ${ow}x${oh} at $ox,$oy on ${screen_w}x${screen_h}"
    if ! on_screen; then
      echo "FAIL: the browser does not lie on the screen within 10 s"
      failures=$((failures + 1))
    fi
    if [ -n "${SCREENSHOTS:-}" ]; then
      import -window root "$SCREENSHOTS/browser-${dpi}dpi-$opening.png"
    fi
    # Escape closes it; the next opening is a new window.
    xdotool windowactivate --sync "$win" key --clearmodifiers Escape
    for _ in $(seq 100); do
      xdotool search --all --onlyvisible --pid "$app" --name '^Vantrel Job Database$' >/dev/null 2>&1 ||
        break
      sleep 0.05
    done
    if xdotool search --all --onlyvisible --pid "$app" --name '^Vantrel Job Database$' >/dev/null 2>&1; then
      echo "FAIL: Escape did not close the browser"
      failures=$((failures + 1))
    fi
  done
  end_app
done
[ "$failures" -eq 0 ] || { echo "$failures failed"; exit 1; }
echo "the browser lies on the screen at 96, 144 and 192 dpi"
