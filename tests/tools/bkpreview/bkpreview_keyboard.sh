#!/usr/bin/env bash
# A settings window (tabs, a check box, a radio group, a labelled slider, a
# progress bar, a list of rows with buttons, rich text with a link) driven
# from the keyboard and by a reader in another process: the Tab order, the
# arrows in the radio group, the slider's keys and put_accValue (each change
# offered with code 11 and, with --refuse 11, refused), Up/Down between rows
# and a row's button, and Enter on the link, each with the record the mouse
# sends.
set -uo pipefail
source "$VIRU_SOURCE_DIR/tests/tools/bkpreview/preview-lib.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/bkpreview-keyboard.XXXXXX")
export work

scenario() {
  set -uo pipefail
  source "$VIRU_SOURCE_DIR/tests/tools/bkpreview/preview-lib.sh"
  source "$VIRU_SOURCE_DIR/tests/app/window-lib.sh"
  probe() { ( cd "$work" && timeout 30 wine ./accessibility_probe.exe "$@" </dev/null 2>/dev/null | tr -d '\r' ); }
  # start <args...>: bkpreview on settings.xml; sets PID, WID and the geometry.
  start() {
    : >"$work/events.jsonl"
    ( cd "$work" && exec wine ./bkpreview.exe --events events.jsonl "$@" settings.xml </dev/null >/dev/null 2>&1 ) &
    PID=$!
    find_named '^settings$'
    xdotool mousemove 1270 1010; sleep 0.3
    # A click on an empty spot gives the window the keyboard.
    point 400 360; xdotool click 1; sleep 0.3
  }
  stop() { timeout 10 wine "$VIRU_BUILD_DIR/tools/close-window/close-window.exe" settings >/dev/null 2>&1; wait "$PID"; }
  key() { xdotool key "$@"; sleep 0.3; }
  events() { tr -d '\r' <"$work/events.jsonl" | grep -v -e '"code":6,' -e '"code":10,' -e '"code":3,' -e '"code":4,' ; }

  cp "$PREVIEW_EXE" "$VIRU_BUILD_DIR/tests/app/accessibility_probe.exe" "$work/"
  cp "$VIRU_SOURCE_DIR/tests/tools/bkpreview/data/settings.xml" "$work/"
  start || { echo "FAIL no window"; return 1; }

  local order=(
    'page tab "General" [selected, focused, focusable, selectable] 10,10 80x20 action="Switch"'
    'page tab "Privacy" [focused, focusable, selectable] 90,10 80x20 action="Switch"'
    'check button "Start with Windows" [focused, focusable] 10,70 190x20 action="Check"'
    'radio button "Small" [focused, focusable] 10,100 100x20 action="Check"'
    'slider "Volume" [focused, focusable] 90,130 200x20 value="40"'
    'list item "Item 1" [focused, focusable] 10,190 280x30 action="Double Click"'
    'push button "Open" [focused, focusable] 210,195 60x20 action="Press"'
  )
  local i
  for i in "${!order[@]}"; do
    key Tab
    check "Tab $((i + 1))" "${order[$i]}" "$(focus_is "${order[$i]}")"
  done
  # Back to the radio group: one stop, the arrows move the check with the focus.
  key shift+Tab shift+Tab shift+Tab
  check "radio group is one stop" "${order[3]}" "$(focus_is "${order[3]}")"
  key Right
  check "Right checks the next radio" 'radio button "Large" [focused, checked, focusable] 120,100 100x20 action="Check"' \
    "$(focus_is 'radio button "Large" [focused, checked, focusable] 120,100 100x20 action="Check"')"
  key Tab
  check "Tab leaves the group for the slider" "${order[4]}" "$(focus_is "${order[4]}")"
  key shift+Tab
  check "Shift+Tab comes back to the checked radio" 'radio button "Large" [focused, checked, focusable] 120,100 100x20 action="Check"' \
    "$(focus_is 'radio button "Large" [focused, checked, focusable] 120,100 100x20 action="Check"')"
  key Tab
  # Slider keys: one step, a tenth, the ends.
  key Right; key Prior; key Left; key End; key Home; key Next
  check "slider after its keys" 'slider "Volume" [focused, focusable] 90,130 200x20 value="0"' \
    "$(focus_is 'slider "Volume" [focused, focusable] 90,130 200x20 value="0"')"
  check "reader sets the slider" "put_accValue: ok" "$(probe value Volume 30)"
  check "reader's value out of range" "put_accValue: failed" "$(probe value Volume 101)"
  check "slider after the reader" 'slider "Volume" [focused, focusable] 90,130 200x20 value="30"' \
    "$(focus_is 'slider "Volume" [focused, focusable] 90,130 200x20 value="30"')"
  # Rows: Down moves to the next row, Tab into its button, Enter presses it.
  key Tab Down
  check "Down moves to the next row" 'list item "Item 2" [focused, focusable] 10,220 280x30 action="Double Click"' \
    "$(focus_is 'list item "Item 2" [focused, focusable] 10,220 280x30 action="Double Click"')"
  key Tab Return
  # The link: after the last row's button; Enter sends the link's click.
  key Tab
  # The last row stood half out of the list's view: focused, it shows whole.
  check "the focused row scrolls into view" 'list item "Item 3" [focused, focusable] 10,240 280x30 action="Double Click"' \
    "$(focus_is 'list item "Item 3" [focused, focusable] 10,240 280x30 action="Double Click"')"
  key Tab Tab
  check "Tab reaches the link" 'link "privacy notice" [focused, focusable, linked] 242,280 75x14 action="Jump"' \
    "$(focus_is 'link "privacy notice" [focused, focusable, linked] 242,280 75x14 action="Jump"')"
  key Return
  check "the reader presses the first row's button" "accDoDefaultAction: ok" "$(probe do Open)"
  sleep 0.5
  events >"$work/accepted.txt"
  [ -n "${VIRU_A11Y_SHOW:-}" ] && cat "$work/accepted.txt"
  stop
  local log
  log=$(cat "$work/accepted.txt")
  check "the radio's click" '{"code":1,"name":"command","id":13,"class":"radio","checked":1}' \
    "$(grep -F '"id":13' <<<"$log" | grep '"code":1,')"
  check "each slider change offered" "41 51 50 100 0 30" \
    "$(grep '"code":11,' <<<"$log" | sed 's/.*"new":\([0-9]*\).*/\1/' | tr '\n' ' ' | sed 's/ $//')"
  check "each slider change ended" 6 "$(grep -c '"code":12,' <<<"$log")"
  # The records a mouse press and click on the button in the row make.
  check "Enter on the second row's button" \
    '{"code":14,"name":"list_event","id":16,"event":103,"index":1,"class":"listwnd","item":0,"itemclass":"listitem","child":22,"childclass":"button","checked":0,"uniqueid":0}' \
    "$(grep '"event":103,' <<<"$log" | grep '"child":22,')"
  check "the reader's press of the first row's button" \
    '{"code":14,"name":"list_event","id":16,"event":103,"index":0,"class":"listwnd","item":0,"itemclass":"listitem","child":21,"childclass":"button","checked":0,"uniqueid":0}' \
    "$(grep '"event":103,' <<<"$log" | grep '"child":21,')"
  check "Enter on the link" '{"code":1,"name":"command","id":5,"class":"richtext"}' \
    "$(grep '"class":"richtext"' <<<"$log")"

  # The same keys with an owner that refuses every slider change.
  start --refuse 11 || { echo "FAIL no window"; return 1; }
  key Tab Tab Tab Tab Tab
  key Right; key End
  probe value Volume 30 >/dev/null
  check "refused slider keeps its value" 'slider "Volume" [focused, focusable] 90,130 200x20 value="40"' \
    "$(focus_is 'slider "Volume" [focused, focusable] 90,130 200x20 value="40"')"
  sleep 0.3
  events >"$work/refused.txt"
  [ -n "${VIRU_A11Y_SHOW:-}" ] && cat "$work/refused.txt"
  stop
  log=$(cat "$work/refused.txt")
  check "refused changes offered" "41:1 100:1 30:1" \
    "$(grep '"code":11,' <<<"$log" | sed 's/.*"new":\([0-9]*\).*"refuse":\([0-9]\).*/\1:\2/' | tr '\n' ' ' | sed 's/ $//')"
  check "refused changes never end" 0 "$(grep -c '"code":12,' <<<"$log")"
  return $((FAILURES > 0))
}
export -f scenario
run_window_scenario "bkpreview keyboard"
