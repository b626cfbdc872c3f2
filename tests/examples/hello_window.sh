#!/usr/bin/env bash
# The real hello example: its one button under the pointer greets back (the
# button's name as a screen reader reads it), and Alt+F4 ends the program.
set -uo pipefail
source "$VIRU_SOURCE_DIR/tests/examples/example-lib.sh"

scenario() {
  set -uo pipefail
  local failures=0
  button() { states 'push button "[^"]*"' | sed 's/^push button "\(.*\)" .*/\1/'; }
  cd "$work"
  cp "$VIRU_BUILD_DIR/examples/hello/hello.exe" "$VIRU_BUILD_DIR/tests/app/accessibility_probe.exe" .
  start_program hello.exe hello || { echo "FAIL no window"; return 1; }
  check "window size" "200x100" "${WW}x${WH}"
  check "button before the click" Hello "$(button)"
  xdotool mousemove 5 5  # the pointer starts in the middle of the screen, on the button
  wait_pixel 30 50 ECF3FA
  check "button colour" ECF3FA "$(pixel 30 50)"
  point 100 50; point 101 51
  wait_pixel 30 50 DAE4ED
  check "button hover colour" DAE4ED "$(pixel 30 50)"
  xdotool click 1
  local n=0 name=
  while [ $n -lt 25 ]; do name=$(button); [ "$name" = "Hello to you" ] && break; sleep 0.2; n=$((n + 1)); done
  check "button after the click" "Hello to you" "$name"
  xdotool key alt+F4
  wait_exit "Alt+F4"
  return $((failures > 0))
}
export -f scenario

display_private compositor
"$VIRU_SOURCE_DIR/scripts/lib/wine-variant" -- bash -c scenario
