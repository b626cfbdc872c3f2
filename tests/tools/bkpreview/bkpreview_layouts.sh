#!/usr/bin/env bash
# bkpreview --png of linear layouts: the places of blocks 10, 20 and 30 wide
# with gaps of 4 in a row, reversed, wrapped, around place holders and
# hidden children, and in a column.
set -uo pipefail
source "$VIRU_SOURCE_DIR/tests/tools/bkpreview/preview-lib.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/bkpreview-layouts.XXXXXX")
trap 'rm -rf "$work"' EXIT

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

[ "$FAILURES" = 0 ] && echo "bkpreview layouts: all checks passed"
exit $((FAILURES > 0))
