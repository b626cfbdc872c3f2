#!/usr/bin/env bash
# Scrolling containers in bkpreview's real window under xdotool. A long list:
# the --events log of a click on an item's child and of a press released over
# another item, a wheel notch that scrolls 65 pixels, and content dragging by
# 30 pixels that scrolls 30 and reports no click. A scroll window: its bars,
# a wheel notch that moves the content 65 pixels, a press on the bar's track
# that scrolls, and one whose content fits, which shows no bar and ignores
# the wheel.
set -uo pipefail
source "$VIRU_SOURCE_DIR/tests/tools/bkpreview/preview-lib.sh"
source "$VIRU_SOURCE_DIR/tests/app/window-lib.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/bkpreview-list.XXXXXX")
export work

# Two lists of 5000 items 20 high (odd ones red, even ones blue) with a green
# child (id 7) at 10,2-60,18 of each item: id 100 at 10,10-210,110 and id 200,
# dragged by its content, at 10,120-210,190.
{
  echo '<layer title="bkpreview list" width="240" height="200"><body crbg="FFFFFF">'
  for list in 100 200; do
    if [ $list = 100 ]; then echo '<listwnd id="100" pos="10,10,210,110" showscrollbar="0">'
    else echo '<listwnd id="200" pos="10,120,210,190" showscrollbar="0" scrollbymousedragmove="1">'; fi
    for i in $(seq 0 4999); do
      colour=0000FF; [ $((i % 2)) = 1 ] && colour=FF0000
      echo "<listitem id=\"$((1000 + i))\" height=\"20\" crbg=\"$colour\"><dlg id=\"7\" pos=\"10,2,60,18\" crbg=\"00FF00\"/></listitem>"
    done
    echo '</listwnd>'
  done
  echo '</body></layer>'
} >"$work/list.xml"

# Scroll window 300 at 10,10-210,110 over 400 x 1000 pixels of bands 50 high
# (red, green, blue in turn); scroll window 400 at 10,120-210,190 over 150 x 50
# pixels of green, which fit.
{
  echo '<layer title="bkpreview scroll" width="240" height="200"><body crbg="FFFFFF">'
  echo '<scrollwnd id="300" pos="10,10,210,110"><dlg pos="0,0,400,1000" crbg="FFFFFF">'
  colours=(FF0000 00FF00 0000FF)
  for i in $(seq 0 19); do
    echo "<dlg pos=\"0,$((i * 50)),-0,$((i * 50 + 50))\" crbg=\"${colours[$((i % 3))]}\"/>"
  done
  echo '</dlg></scrollwnd>'
  echo '<scrollwnd id="400" pos="10,120,210,190"><dlg pos="0,0,150,50" crbg="00FF00"/></scrollwnd>'
  echo '</body></layer>'
} >"$work/scroll.xml"

scenario() {
  set -uo pipefail
  source "$VIRU_SOURCE_DIR/tests/tools/bkpreview/preview-lib.sh"
  source "$VIRU_SOURCE_DIR/tests/app/window-lib.sh"
  cp "$PREVIEW_EXE" "$work/"
  local pid
  # open <title> <bkpreview args...>: its window, found within 15 s; sets pid WID WX WY.
  open() {
    local title=$1; shift
    xdotool mousemove 1270 1010
    ( cd "$work" && exec wine ./bkpreview.exe "$@" </dev/null >/dev/null 2>&1 ) &
    pid=$!
    if ! window_named "^$title\$" 150; then echo "FAIL no window '$title'"; kill "$pid"; return 1; fi
    window_geometry
  }

  open "bkpreview list" --events events.jsonl list.xml || return 1
  wait_pixel 100 15 0000FF; check "first item painted" 0000FF "$(pixel 100 15)"
  # list_events <code 14 events>: the "event" numbers of the log, in order.
  list_events() { tr -d '\r' <"$work/events.jsonl" | grep '"code":14' | grep -o '"event":[0-9]*' | cut -d: -f2 | paste -sd' '; }

  : >"$work/events.jsonl"
  point 30 40; sleep 0.3
  xdotool click 1; sleep 0.4
  check "click on a child: events in order" "101 21 102 22 103 23" "$(list_events)"
  check "click on a child: the item record" \
    '{"code":14,"name":"list_event","id":100,"event":23,"index":1,"class":"listwnd","item":1001,"itemclass":"listitem"}' \
    "$(tr -d '\r' <"$work/events.jsonl" | grep '"event":23')"

  : >"$work/events.jsonl"
  point 150 15; sleep 0.2
  xdotool mousedown 1; sleep 0.2
  point 150 35; sleep 0.1; point 150 55; sleep 0.2
  xdotool mouseup 1; sleep 0.4
  local events; events=$(list_events)
  check "release over another item: no click" "" "$(echo " $events " | grep -o ' 23 ')"
  check "release over another item: leave of item 0" yes \
    "$(tr -d '\r' <"$work/events.jsonl" | grep -q '"event":26,"index":0' && echo yes || echo "no ($events)")"

  # One notch down: item 3 (60-80, red) moves to the top, item 3's lower
  # part and item 4 (blue) below it.
  point 150 60; sleep 0.2
  xdotool click 5
  wait_pixel 100 12 FF0000; check "wheel notch: item 3 at the top" FF0000 "$(pixel 100 12)"
  check "wheel notch: item 4 below it" 0000FF "$(pixel 100 26)"

  # Content dragging by 30 up: item 1 (20-40, red) at the top after 30,
  # so y 0..9 of the view shows its lower half (red), then item 2 (blue).
  : >"$work/events.jsonl"
  point 150 180; sleep 0.2
  xdotool mousedown 1; sleep 0.2
  point 150 170; sleep 0.1; point 150 160; sleep 0.1; point 150 150; sleep 0.2
  xdotool mouseup 1; sleep 0.4
  wait_pixel 100 125 FF0000; check "drag by 30: item 1's lower half at the top" FF0000 "$(pixel 100 125)"
  check "drag by 30: item 2 follows" 0000FF "$(pixel 100 135)"
  events=$(list_events)
  check "drag by 30: no click" "" "$(echo " $events " | grep -o ' 23 \| 103 ')"

  kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null

  open "bkpreview scroll" scroll.xml || return 1
  wait_pixel 100 15 FF0000; check "scroll window: band 0 at the top" FF0000 "$(pixel 100 15)"
  check "scroll window: band 1 from y 50 of the content" 00FF00 "$(pixel 100 70)"
  local bar; bar=$(pixel 204 15)
  check "scroll window: the vertical bar over the content" yes "$([ "$bar" != FF0000 ] && echo yes || echo "no ($bar)")"
  bar=$(pixel 100 104)
  check "scroll window: the horizontal bar over the content" yes "$([ "$bar" != 0000FF ] && echo yes || echo "no ($bar)")"
  # One notch down: content y 65 at the top (band 1), band 2 from client y 45.
  point 100 60; sleep 0.2
  xdotool click 5
  wait_pixel 100 12 00FF00; check "scroll window: wheel notch, band 1 at the top" 00FF00 "$(pixel 100 12)"
  check "scroll window: wheel notch, band 1 down to y 44" 00FF00 "$(pixel 100 44)"
  check "scroll window: wheel notch, band 2 from y 45" 0000FF "$(pixel 100 45)"
  check "scroll window: nothing painted below it" FFFFFF "$(pixel 100 115)"
  # A press on the vertical track near its bottom scrolls down further.
  point 204 95; sleep 0.2
  xdotool click 1; sleep 0.4
  local top; top=$(pixel 100 12)
  check "scroll window: a press on the track scrolls on" yes "$([ "$top" != 00FF00 ] && echo yes || echo "no ($top)")"
  # The fitting one: no bar, and the wheel changes nothing.
  check "fitting scroll window: no vertical bar" FFFFFF "$(pixel 204 150)"
  point 100 150; sleep 0.2
  xdotool click 5; sleep 0.4
  check "fitting scroll window: the wheel moves nothing" 00FF00 "$(pixel 11 121)"
  check "fitting scroll window: its content ends where it did" FFFFFF "$(pixel 161 150)"

  kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
  return $((FAILURES > 0))
}
export -f scenario window_geometry pixel wait_pixel point

run_window_scenario "bkpreview list window"
