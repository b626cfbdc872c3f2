#!/usr/bin/env bash
# bkpreview --png of linear layouts (the places of blocks 10, 20 and 30 wide
# with gaps of 4 in a row, reversed, wrapped, around place holders and
# hidden children, and in a column) and of a long list with its scroll bar,
# whose --events log carries the list and item records with every field.
set -uo pipefail
source "$VIRU_SOURCE_DIR/tests/tools/bkpreview/preview-lib.sh"
preview_work bkpreview-layouts

# row <y> <attributes> [middle block attributes]: a layout 100 wide at y.
row() {
  cat <<XML
    <linearlayout pos="0,$1,100,$(($1 + 10))" layout_space="4" $2>
      <dlg crbg="FF0000" layout_width="10" layout_height="10"/>
      <dlg crbg="00FF00" layout_width="20" layout_height="10" ${3:-}/>
      <dlg crbg="0000FF" layout_width="30" layout_height="10"/>
    </linearlayout>
XML
}
{
  echo '<layer title="layouts" width="200" height="120"><body crbg="FFFFFF">'
  row 0 ''
  row 20 'layout_reverse="1"'
  row 40 'wrap_content="1" crbg="808080"'
  row 60 '' 'show="0" layout_place_holder="1"'
  row 80 '' 'show="0"'
  cat <<'XML'
    <linearlayout pos="150,0,160,-0" layout_space="4" layout_orientation="1">
      <dlg crbg="FF0000" layout_width="10" layout_height="10"/>
      <dlg crbg="00FF00" layout_width="10" layout_height="20"/>
      <dlg crbg="0000FF" layout_width="10" layout_height="30"/>
    </linearlayout>
XML
  echo '</body></layer>'
} >"$work/layouts.xml"

preview "$work" --png layouts.png layouts.xml
check "exit code" 0 "$RC"
png=$work/layouts.png
# y x colour: blocks at 0, 14, 38; reversed at 32, 46, 70; the wrapped
# layout's own grey ends at 72; the column's blocks at y 0, 14, 38.
while read -r label x y colour; do
  check "$label ($x,$y)" "${colour}FF" "$(png_pixel "$png" "$x" "$y")"
done <<'PIXELS'
row:first 1 5 FF0000
row:gap 11 5 FFFFFF
row:second 14 5 00FF00
row:third 38 5 0000FF
row:after 69 5 FFFFFF
reversed:before 31 25 FFFFFF
reversed:first 32 25 FF0000
reversed:second 46 25 00FF00
reversed:third 70 25 0000FF
reversed:end 99 25 0000FF
wrapped:gap 11 45 808080
wrapped:last 67 45 0000FF
wrapped:edge 71 45 808080
wrapped:beyond 72 45 FFFFFF
placeholder:kept 20 65 FFFFFF
placeholder:third 38 65 0000FF
hidden:third 14 85 0000FF
hidden:after 45 85 FFFFFF
column:first 155 1 FF0000
column:gap 155 12 FFFFFF
column:second 155 14 00FF00
column:third 155 38 0000FF
PIXELS

# A list of 3000 items 20 high (odd ones red) with a child block (id 7) at
# 10,2-60,18 of each item, in a 200 x 100 list at 10,10.
{
  echo '<layer title="list" width="240" height="130"><body crbg="FFFFFF">'
  echo '<listwnd id="100" pos="10,10,210,110" crbg="FFFFFF">'
  for i in $(seq 0 2999); do
    colour=0000FF; [ $((i % 2)) = 1 ] && colour=FF0000
    echo "<listitem id=\"$((1000 + i))\" height=\"20\" crbg=\"$colour\"><dlg id=\"7\" pos=\"10,2,60,18\" crbg=\"00FF00\"/></listitem>"
  done
  echo '</listwnd></body></layer>'
} >"$work/list.xml"
preview "$work" --press 30,40 --png list.png --events list.jsonl list.xml
check "list: exit code" 0 "$RC"
png=$work/list.png
check "list: item 0" 0000FFFF "$(png_pixel "$png" 100 15)"
check "list: item 1" FF0000FF "$(png_pixel "$png" 100 35)"
check "list: child of item 1" 00FF00FF "$(png_pixel "$png" 40 40)"
check "list: item 4 at the view's bottom" 0000FFFF "$(png_pixel "$png" 100 105)"
check "list: nothing below the list" FFFFFFFF "$(png_pixel "$png" 100 115)"
# The thumb (11 wide at the right edge, 20 long) darkens the top of the bar.
thumb=$(png_pixel "$png" 204 20)
check "list: thumb drawn over the item" yes "$([ "$thumb" != 0000FFFF ] && echo yes || echo "no ($thumb)")"
check "list: no thumb further down" FF0000FF "$(png_pixel "$png" 204 75)"
check "list: events of hover and press, with every field" \
  '{"code":14,"name":"list_event","id":100,"event":101,"index":1,"class":"listwnd","item":1001,"itemclass":"listitem","child":7,"childclass":"dlg","checked":0,"uniqueid":0}|{"code":14,"name":"list_event","id":100,"event":21,"index":1,"class":"listwnd","item":1001,"itemclass":"listitem"}|{"code":3,"name":"mousehover","id":100}|{"code":14,"name":"list_event","id":100,"event":102,"index":1,"class":"listwnd","item":1001,"itemclass":"listitem","child":7,"childclass":"dlg","checked":0,"uniqueid":0}|{"code":14,"name":"list_event","id":100,"event":22,"index":1,"class":"listwnd","item":1001,"itemclass":"listitem"}|{"code":7,"name":"lbuttondown","id":100}' \
  "$(tr -d '\r' <"$work/list.jsonl" | paste -sd'|')"

[ "$FAILURES" = 0 ] && echo "bkpreview layouts: all checks passed"
exit $((FAILURES > 0))
