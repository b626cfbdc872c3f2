#!/usr/bin/env bash
# The tool box's first frame, pixel for pixel: the window and its drop shadow
# as they appear after start, with the pointer away, compared with the picture
# in tests/app/data/first_frame.png. Start-up may be reordered or deferred for
# speed; what the user sees first must not change.
#   VIRU_FIRST_FRAME_UPDATE=1 rewrites the reference from the current build.
set -uo pipefail
source "$VIRU_SOURCE_DIR/tests/app/window-lib.sh"

reference=$VIRU_SOURCE_DIR/tests/app/data/first_frame.png
work=$(mktemp -d "${TMPDIR:-/tmp}/viru-firstframe.XXXXXX")
export work reference
# The shadow reaches this far beyond the window on every side.
export MARGIN=40

scenario() {
  set -uo pipefail
  cp "$VIRU_BUILD_DIR/app/viru.exe" "$work/"
  cd "$work"
  # The pointer far from where the window opens: no tile is hovered.
  xdotool mousemove 1279 1023
  start_viru || { echo "FAIL no window"; return 1; }
  # The panel's colour at a tile's background shows the frame is presented;
  # the rest settles within the same frame, the shadow follows at once.
  wait_pixel 46 120 ECF3FA 50 || { echo "FAIL the first frame did not appear (now $LAST_PIXEL)"; }
  sleep 0.5
  import -window root -crop "$((WW + 2 * MARGIN))x$((WH + 2 * MARGIN))+$((WX - MARGIN))+$((WY - MARGIN))" \
    +repage -depth 8 "$work/shot.png" 2>/dev/null
  # The close button ends it; the variant's clean-up ends whatever is left.
  point 830 20; xdotool click 1
  local n=0
  while kill -0 "$VIRU_PID" 2>/dev/null && [ $n -lt 100 ]; do sleep 0.1; n=$((n + 1)); done
  [ -s "$work/shot.png" ] || { echo "FAIL no screenshot"; return 1; }
  if [ -n "${VIRU_FIRST_FRAME_UPDATE:-}" ]; then
    cp "$work/shot.png" "$reference"; echo "ok   reference written to $reference"; return 0
  fi
  local differing
  differing=$(compare -metric AE "$reference" "$work/shot.png" null: 2>&1)
  if [ "$differing" = 0 ]; then
    echo "ok   first frame identical to the reference ($(identify -format '%wx%h' "$work/shot.png"))"
    return 0
  fi
  local kept=$VIRU_BUILD_DIR/tests/app/first_frame.actual.png
  cp "$work/shot.png" "$kept"
  echo "FAIL first frame differs from the reference in $differing pixels (kept in $kept)"
  return 1
}
export -f scenario window_named window_find window_geometry pixel wait_pixel start_viru point

display_private compositor
"$VIRU_SOURCE_DIR/scripts/lib/wine-variant" --winver win10 -- bash -c scenario
