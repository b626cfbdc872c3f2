#!/usr/bin/env bash
# Rich text, value controls and the tab control in bkpreview's real window
# under real pointer events: the --events lines of hover, leave and click, and
# what the screen shows afterwards.
set -uo pipefail
source "$VIRU_SOURCE_DIR/tests/tools/bkpreview/preview-lib.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/bkpreview-pointer.XXXXXX")
export work

scenario() {
  set -uo pipefail
  source "$VIRU_SOURCE_DIR/tests/tools/bkpreview/preview-lib.sh"
  source "$VIRU_SOURCE_DIR/tests/app/window-lib.sh"
  PID=
  # start <title> <bkpreview args...>: a window of its own, found within 10 s; sets PID WID WX WY.
  start() {
    local title=$1; shift
    xdotool mousemove 1270 1010; sleep 0.2
    ( cd "$work" && exec wine ./bkpreview.exe "$@" </dev/null >/dev/null 2>&1 ) &
    PID=$!
    window_named "^$title\$" || { echo "FAIL no window '$title'"; FAILURES=$((FAILURES + 1)); return 1; }
    window_geometry
    sleep 0.5  # first paint
  }
  stop() { kill "$PID" 2>/dev/null; wait "$PID" 2>/dev/null; }
  park() { xdotool mousemove 1270 1010; sleep 0.3; }
  # Clicks on one spot stay further apart than a double click.
  click_at() { point "$1" "$2"; sleep 0.15; xdotool click 1; sleep 0.6; }
  # events <file> <grep -E pattern>: the matching lines, repeats collapsed, joined by '|'.
  events() { tr -d '\r' <"$work/$1" | grep -E "$2" | uniq | paste -sd'|'; }
  # like <x> <y> <w> <h> <RRGGBB>: how many client pixels of the rectangle lie
  # within 40 of the colour in every channel (GDI+ text is blended).
  like() {
    local c=$5
    import -window root -crop "$3x$4+$((WX + $1))+$((WY + $2))" +repage -depth 8 txt:- 2>/dev/null |
      awk -v r=$((16#${c:0:2})) -v g=$((16#${c:2:2})) -v b=$((16#${c:4:2})) '
        match($0, /: \([0-9]+,[0-9]+,[0-9]+/) { split(substr($0, RSTART + 3, RLENGTH - 3), v, ",")
          if ((v[1] - r) ^ 2 <= 1600 && (v[2] - g) ^ 2 <= 1600 && (v[3] - b) ^ 2 <= 1600) n++ } END { print n + 0 }'
  }
  # inked <x> <y> <w> <h>: how many client pixels of the rectangle are not white.
  inked() { import -window root -crop "$3x$4+$((WX + $1))+$((WY + $2))" +repage -depth 8 txt:- 2>/dev/null | grep -c -v -e '#FFFFFF' -e '^#'; }
  some() { [ "$1" -gt 0 ] && echo yes || echo "no ($1)"; }
  # shot <x> <y> <w> <h>: a digest of the client pixels of the rectangle.
  shot() { import -window root -crop "$3x$4+$((WX + $1))+$((WY + $2))" +repage -depth 8 rgb:- 2>/dev/null | md5sum | cut -c1-32; }

  cat >"$work/styles.xml" <<'XML'
<style>
  <class name="t_rich" crtext="000000" linespacing="20"/>
  <class name="t_obj" crtext="000000" crhover="000000" crbg="FFFF00" crbghover="00FFFF" linespacing="20"/>
  <class name="t_link" crtext="0000FF" crhover="FF0000" linespacing="20"/>
</style>
XML
  cat >"$work/rich.xml" <<'XML'
<?xml version="1.0" encoding="utf-8"?>
<layer title="bkpreview rich" width="300" height="110">
  <body crbg="FFFFFF">
    <richtext2 pos="0,0,300,40" class="t_rich">
      <text id="5" notifymsg="1" class="t_obj">AAAAAAAA</text><break/>
      <text id="6" notifymsg="1" class="t_obj">BBBBBBBB</text>
    </richtext2>
    <richtext pos="0,50,300,70" class="t_rich" linkclass="t_link"><a id="31">LINKLINKLINK</a></richtext>
    <richtextex pos="0,80,300,100" class="t_rich" linkclass="t_link"><a id="41">LINKLINKLINK</a></richtextex>
  </body>
</layer>
XML
  cp "$PREVIEW_EXE" "$work/"

  # --- richtext2: objects 5 (first line) and 6 (second line) -----------------
  start "bkpreview rich" --styles styles.xml --events rich.jsonl rich.xml || return 1
  # colours <y>: the background colours of the object on that line (yellow, cyan).
  colours() { echo "$(some "$(like 0 "$1" 40 18 FFFF00)" | cut -d' ' -f1) $(some "$(like 0 "$1" 40 18 00FFFF)" | cut -d' ' -f1)"; }
  check "objects before hover" "yes no|yes no" "$(colours 0)|$(colours 20)"
  point 3 10; sleep 0.3
  check "hovered object takes the hover background" "no yes|yes no" "$(colours 0)|$(colours 20)"
  point 3 30; sleep 0.3
  check "left object back, entered one hovered" "yes no|no yes" "$(colours 0)|$(colours 20)"
  xdotool click 1; sleep 0.3
  # Pressed on 6, released on 5: no click; the next move reaches 5.
  xdotool mousedown 1; sleep 0.2; point 3 12; sleep 0.2; point 3 10; sleep 0.2; xdotool mouseup 1; sleep 0.3
  point 4 11; sleep 0.3
  point 250 10; sleep 0.3  # inside the element, over no object
  check "richtext2: hover, leave, click in order" \
    '{"code":3,"name":"mousehover","id":5}|{"code":4,"name":"mouseleave","id":5}|{"code":3,"name":"mousehover","id":6}|{"code":1,"name":"command","id":6,"class":""}|{"code":4,"name":"mouseleave","id":6}|{"code":3,"name":"mousehover","id":5}|{"code":4,"name":"mouseleave","id":5}' \
    "$(events rich.jsonl '"id":[56][,}]')"

  # --- links: blue, red under the pointer ------------------------------------
  local rows
  for rows in "richtext 50" "richtextex 80"; do
    set -- $rows
    check "$1 link drawn in its colour" yes "$(some "$(like 0 "$2" 120 20 0000FF)")"
    point 5 $(($2 + 10)); sleep 0.3
    check "$1 hovered link in the hover colour" yes "$(some "$(like 0 "$2" 120 20 FF0000)")"
    check "$1 hovered link: no normal colour left" 0 "$(like 0 "$2" 120 20 0000FF)"
    point 250 $(($2 + 10)); sleep 0.3
    check "$1 link colour back off the link" yes "$(some "$(like 0 "$2" 120 20 0000FF)")"
    click_at 5 $(($2 + 10))
    # Pressed on the link, released beside it: nothing.
    point 5 $(($2 + 10)); sleep 0.15; xdotool mousedown 1; sleep 0.2; point 250 $(($2 + 10)); sleep 0.2; xdotool mouseup 1; sleep 0.3
  done
  # richtextex tells the host window; richtext tells the host's parent, and
  # the host itself when it is top-level, as this window is.
  check "link clicks logged" '{"code":1,"name":"command","id":31,"class":"richtext"}|{"code":1,"name":"command","id":41,"class":"richtextex"}' \
    "$(events rich.jsonl '"code":1,.*"id":[34]1[,}]')"
  stop

  # --- value controls and the tab control ------------------------------------
  cat >"$work/skins.xml" <<'XML'
<skins><png name="t_thumb" src="100" subwidth="20"/></skins>
XML
  cat >"$work/values.xml" <<'XML'
<?xml version="1.0" encoding="utf-8"?>
<layer title="bkpreview values" width="300" height="200">
  <body crbg="FFFFFF">
    <check id="11" pos="4,4,100,24">check</check>
    <radio id="12" pos="4,30,100,50" group="t_group">one</radio>
    <radio id="13" pos="104,30,200,50" group="t_group">two</radio>
    <slider id="14" pos="0,60,210,80" sliderpos="0" skin="t_thumb"/>
    <tabctrl id="15" pos="0,90,300,200" tabwidth="50" tabheight="20">
      <tab title="A"><dlg id="61" pos="0,0,-0,-0" crbg="FF0000"/></tab>
      <tab title="B"><dlg id="62" pos="0,0,-0,-0" crbg="0000FF"/></tab>
    </tabctrl>
  </body>
</layer>
XML
  start "bkpreview values" --skins skins.xml --events values.jsonl values.xml || return 1
  # Radio glyphs, unchecked, with the pointer away.
  local unchecked unchecked2 checked
  unchecked=$(shot 4 30 14 20); unchecked2=$(shot 104 30 14 20)
  click_at 10 14; click_at 10 14
  click_at 10 40; click_at 10 40; park
  checked=$(shot 4 30 14 20)
  check "a checked radio looks checked" yes "$([ "$checked" != "$unchecked" ] && echo yes || echo no)"
  click_at 110 40; park
  check "the group's other radio unchecked" "$unchecked" "$(shot 4 30 14 20)"
  check "the clicked radio checked" yes "$([ "$(shot 104 30 14 20)" != "$unchecked2" ] && echo yes || echo no)"
  check "check and radio: toggled before the command" \
    '{"code":1,"name":"command","id":11,"class":"check","checked":1}|{"code":1,"name":"command","id":11,"class":"check","checked":0}|{"code":1,"name":"command","id":12,"class":"radio","checked":1}|{"code":1,"name":"command","id":12,"class":"radio","checked":1}|{"code":1,"name":"command","id":13,"class":"radio","checked":1}' \
    "$(tr -d '\r' <"$work/values.jsonl" | grep '"code":1,' | paste -sd'|')"

  # Slider: the thumb dragged beyond the track's end stops at it.
  # The thumb is 20 wide, its glyph in the middle: its left edge runs from 0
  # to 190. The window's grey rim is at x 0 and 299.
  thumb_at() { [ "$(inked $(($1 + 3)) 60 14 20)" -gt 0 ] && [ "$(inked $(($2 + 3)) 60 14 20)" -eq 0 ] && echo yes || echo no; }
  check "thumb at the start" yes "$(thumb_at 0 190)"
  point 5 70; sleep 0.15; xdotool mousedown 1; sleep 0.1
  local x
  for x in 60 120 180 240 290; do point $x 70; sleep 0.1; done
  xdotool mouseup 1; park
  check "dragged past the end: thumb at the end" yes "$(thumb_at 190 0)"
  check "dragged past the end: nothing beyond the end" 0 "$(inked 210 60 88 20)"
  check "dragged past the end: the last offer is 100" '"new":100' \
    "$(tr -d '\r' <"$work/values.jsonl" | grep '"code":11,' | tail -n1 | grep -o '"new":[0-9-]*')"
  check "end of the drag reported at 100" yes \
    "$(tr -d '\r' <"$work/values.jsonl" | grep '"code":12,' | grep -q '"new":100' && echo yes || echo no)"

  # Tabs: the page's place reaches only the selected page.
  click_at 150 160
  click_at 75 100; park
  check "head B selects its page" 0000FF "$(pixel 150 160)"
  click_at 150 160
  check "clicks in the frame reach the selected page only" \
    '{"code":1,"name":"command","id":61,"class":"dlg"}|{"code":1,"name":"command","id":62,"class":"dlg"}' \
    "$(events values.jsonl '"code":1,.*"id":6[12],')"
  stop

  # --- refused: the thumb goes back, the old page stays -----------------------
  start "bkpreview values" --skins skins.xml --refuse 5,11 --events refused.jsonl values.xml || return 1
  click_at 100 70; park
  check "refused press on the track: thumb kept" yes "$(thumb_at 0 90)"
  point 5 70; sleep 0.15; xdotool mousedown 1; sleep 0.1
  for x in 60 120 180; do point $x 70; sleep 0.1; done
  xdotool mouseup 1; park
  check "refused drag: thumb back at the start" yes "$(thumb_at 0 170)"
  check "refused slider offers logged" yes \
    "$(tr -d '\r' <"$work/refused.jsonl" | grep '"code":11,' | grep -q '"refuse":1' && echo yes || echo no)"
  check "no slider offer taken" "" "$(tr -d '\r' <"$work/refused.jsonl" | grep '"code":11,' | grep -v '"refuse":1')"
  click_at 75 100; park
  check "refused tab: the old page stays" FF0000 "$(pixel 150 160)"
  check "refused tab: logged" '{"code":5,"name":"tab_selchanging","id":15,"new":1,"old":0,"refuse":1}' \
    "$(events refused.jsonl '"code":5,')"
  click_at 150 160
  check "refused tab: the old page still takes clicks" '{"code":1,"name":"command","id":61,"class":"dlg"}' \
    "$(events refused.jsonl '"code":1,.*"id":6[12],')"
  stop
  return $((FAILURES > 0))
}
export -f scenario

run_window_scenario "bkpreview pointer"
