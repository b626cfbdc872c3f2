#!/usr/bin/env bash
# The real settings example driven like a user, with real pointer and key
# events: the check box, a radio box, the slider (the progress bar follows on
# screen), the link in the rich text, the tab control, a row's button after
# scrolling the list, then Escape; in a second run the close button. The
# status line is read as a screen reader reads it (accessibility_probe).
set -uo pipefail
source "$VIRU_SOURCE_DIR/tests/examples/example-lib.sh"

scenario() {
  set -uo pipefail
  local failures=0
  # The status line: the last static text of the window's tree.
  status_line() { probe tree | grep '^  static text' | tail -n1 | sed 's/^  static text "\(.*\)" \[.*/\1/'; }
  # wait_status <text>: polls the status line (5 s at most); echoes the last seen.
  wait_status() {
    local n=0 got=
    while [ $n -lt 25 ]; do
      got=$(status_line)
      [ "$got" = "$1" ] && break
      sleep 0.2
      n=$((n + 1))
    done
    echo "$got"
  }

  cd "$work"
  cp "$VIRU_BUILD_DIR/examples/settings/settings.exe" "$VIRU_BUILD_DIR/tests/app/accessibility_probe.exe" .

  start_program settings.exe Settings || { echo "FAIL no window"; return 1; }
  check "window size" "480x400" "${WW}x${WH}"
  check "status at start" "Ready" "$(wait_status Ready)"
  # What the screen shows: the title bar, the 40 % of the bar, the tabs.
  wait_pixel 200 18 2B5797
  check "title bar colour" 2B5797 "$(pixel 200 18)"
  check "progress bar filled to 40 %" 426190 "$(pixel 100 235)"
  check "progress bar empty at 68 %" FFFFFF "$(pixel 320 235)"
  check "first tab head selected" 2B5797 "$(pixel 55 68)"

  click 22 93
  check "check box" "Hints: off" "$(wait_status "Hints: off")"
  check "check box state" unchecked "$(states 'check button "Show hints"' | grep -q checked && echo checked || echo unchecked)"
  check "dependent check box disabled" unavailable "$(states 'check button "Explain every hint"' | grep -o unavailable)"
  click 236 93
  sleep 0.5
  check "a disabled check box takes no click" "Hints: off" "$(status_line)"
  click 22 93
  check "check box again" "Hints: on" "$(wait_status "Hints: on")"

  click 256 147
  check "radio box" "Text size: Large" "$(wait_status "Text size: Large")"
  check "radio box checked" checked "$(states 'radio button "Large"' | grep -o checked)"
  check "radio group follows" unchecked "$(states 'radio button "Medium"' | grep -q checked && echo checked || echo unchecked)"

  # A press on the track at three quarters centres the thumb there.
  click 352 204
  check "slider" "Volume: 75" "$(wait_status "Volume: 75")"
  wait_pixel 320 235 426190
  check "progress bar follows the slider" 426190 "$(pixel 320 235)"

  # The link: the first clearly blue pixel of the paragraph (its colour is
  # 1F5FB8; the text's edges are smoothed, the other text is grey).
  import -window root -crop "448x106+$((WX + 16))+$((WY + 258))" "$work/paragraph.png"
  local link
  link=$(convert "$work/paragraph.png" -depth 8 txt:- \
    | awk -F'[,:() ]+' 'NR > 1 && $5 - $3 > 80 { print $1, $2; exit }')
  if [ -n "$link" ]; then
    read -r lx ly <<<"$link"
    click $((16 + lx)) $((258 + ly))
    check "link" "Link: manual" "$(wait_status "Link: manual")"
  else
    check "link drawn in its colour" found missing
  fi

  click 149 57
  check "tab control" "Page: Rows" "$(wait_status "Page: Rows")"
  check "second tab head selected" 2B5797 "$(pixel 149 68)"
  check "first tab head no longer" EEF2F7 "$(pixel 55 68)"
  check "first row's button on screen" DCE4EE "$(pixel 385 80)"
  # Five wheel notches down, then the button of a row that came into view.
  point 200 200
  xdotool click --repeat 5 --delay 50 5
  # The notches reach the program through X and Wine in their own time: read
  # the tree until a later row is in view (ten reads, half a second apart).
  local row="" top="" tries
  for tries in 1 2 3 4 5 6 7 8 9 10; do
    sleep 0.5
    read -r row top < <(probe tree | sed -n 's/^ *list item "Row \([0-9]*\)[^"]*" \[[^]]*\] 10,\([0-9]*\) 460x28.*$/\1 \2/p' \
      | awk '$2 >= 74 && $2 + 28 <= 364' | head -n1)
    [ "${row:-1}" -gt 1 ] && break
  done
  check "the list scrolled" yes "$([ "${row:-1}" -gt 1 ] && echo yes || echo no)"
  [ "${row:-1}" -gt 1 ] || probe tree | grep 'list item' | grep -v offscreen | head -n3 | sed 's/^/     seen: /'
  if [ -n "${row:-}" ]; then
    click 419 $((top + 14))
    check "a row's button after scrolling" "Row $row: Open" "$(wait_status "Row $row: Open")"
  fi

  xdotool key Escape
  wait_exit "Escape"

  start_program settings.exe Settings || { echo "FAIL no window the second time"; return 1; }
  click 459 18
  wait_exit "close button"
  return $((failures > 0))
}
export -f scenario

# Screenshots, keys and clicks must reach only this program: a display (and
# compositor) of its own.
display_private compositor
"$VIRU_SOURCE_DIR/scripts/lib/wine-variant" -- bash -c scenario
