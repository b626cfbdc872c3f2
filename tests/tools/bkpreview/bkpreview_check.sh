#!/usr/bin/env bash
# bkpreview --check: a table of broken documents, each with the exact finding
# it must print and its exit code; the tool box's documents, the gallery and
# the examples check clean.
set -uo pipefail
source "$VIRU_SOURCE_DIR/tests/tools/bkpreview/preview-lib.sh"
preview_work bkpreview-check

# layout <file> <element line>: a layout whose body holds the line, at line 4.
layout() {
  printf '%s\n' '<?xml version="1.0" encoding="utf-8"?>' '<layer title="t" width="200" height="100">' \
    '  <body crbg="FFFFFF">' "    $2" '  </body>' '</layer>' >"$work/$1"
}

# expect <label> <file> <exit code> <the one line it must print> [arguments before the file]
expect() {
  local label=$1 file=$2 code=$3 line=$4; shift 4
  preview "$work" --check "$@" "$file"
  local out; out=$(tr -d '\r' <"$work/stdout.txt")
  check "$label: exit code" "$code" "$RC"
  check "$label: finding" yes "$(grep -qxF -- "$line" <<<"$out" && echo yes || echo "no (printed: $out)")"
}

layout unknown_tag.xml '<chekbox pos="0,0,10,10"/>'
expect "unknown tag" unknown_tag.xml 1 'unknown_tag.xml:4:5: error: unknown tag <chekbox>; did you mean "check"?'

layout container.xml '<dlgbtnEx2 pos="0,0,9,9"><listwnd pos="0,0,9,9"/></dlgbtnEx2>'
expect "tag the container cannot create" container.xml 1 \
  'container.xml:4:30: error: <listwnd> cannot be created inside <dlgbtnEx2>, which builds only from the built-in tags; put it in a container that takes every tag'

layout attribute.xml '<check pos="0,0,10,10" chekced="1"/>'
expect "unknown attribute" attribute.xml 1 \
  'attribute.xml:4:28: error: <check> does not take the attribute "chekced"; did you mean "checked"?'

layout inert.xml '<check pos="0,0,10,10" check="1"/>'
expect "inert attribute" inert.xml 0 'inert.xml:4:28: warning: "check" is read but does nothing for <check>'

layout externline.xml '<scrollwnd pos="0,0,10,10" externline="0"/>'
expect "inert externline" externline.xml 0 \
  'externline.xml:4:32: warning: "externline" is read but does nothing for <scrollwnd>'

layout colour.xml '<text pos="0,0,10,10" crtext="red">x</text>'
expect "colour" colour.xml 1 \
  'colour.xml:4:27: error: "crtext" wants a colour of six hex digits, red first (as "347AEB"), not "red"'

layout pos.xml '<text pos="10,ten,20,20">x</text>'
expect "position" pos.xml 1 \
  'pos.xml:4:11: error: "pos" wants up to four coordinates of the form [|][-][w][h]NUMBER, not "ten" in "10,ten,20,20"'

layout pos3.xml '<text pos="10,10,20">x</text>'
expect "three coordinates" pos3.xml 1 'pos3.xml:4:11: error: "pos" wants two or four coordinates; 3 count as no position'

layout choice.xml '<tabctrl pos="0,0,-0,-0" tabalign="middle"><tab title="a"/></tabctrl>'
expect "choice" choice.xml 1 'choice.xml:4:30: error: "tabalign" wants one of "top", "left", not "middle"'

layout decimal.xml '<slider pos="0,0,90,20" sliderpos="abc"/>'
expect "decimal" decimal.xml 1 'decimal.xml:4:29: error: "sliderpos" wants a decimal number, not "abc"'

layout range.xml '<text pos="0,0,10,10" id="99999999999">x</text>'
expect "number out of range" range.xml 1 \
  'range.xml:4:27: error: "id" wants a decimal from -2147483648 to 2147483647, not "99999999999"'

layout font.xml '<text pos="0,0,10,10" font="bold">x</text>'
expect "font code" font.xml 1 \
  'font.xml:4:27: error: "font" wants a font code of up to four hex digits (as "0204"), not "bold"'

layout style.xml '<text pos="0,0,10,10" class="no_such_class">x</text>'
expect "style class" style.xml 1 'style.xml:4:27: error: no style class "no_such_class" is defined'

layout skin.xml '<img pos="0,0,10,10" skin="no_such_skin"/>'
expect "skin" skin.xml 1 'skin.xml:4:26: error: no skin "no_such_skin" is defined'

layout string.xml '<text pos="0,0,10,10">%str99%</text>'
expect "string id" string.xml 1 'string.xml:4:5: error: no string 99 is defined'

layout ids.xml '<text id="5" pos="0,0,1,1"/><text id="5" pos="2,2,3,3"/>'
expect "duplicate sibling ids" ids.xml 0 \
  'ids.xml:4:33: warning: id 5 is also used by <text> at line 4 among the same siblings; lookups find only the first'

printf '%s\n' '<?xml version="1.0"?>' '<layer>' '  <body>' '    <dlg pos="0,0,1,1">' '      <text pos="0,0,1,1">x' \
  '    </dlg>' '  </body>' '</layer>' >"$work/unclosed.xml"
expect "unclosed tag where it opened" unclosed.xml 2 'unclosed.xml:5:7: error: <text> is opened here and never closed'

printf '%s\n' '<?xml version="1.0"?>' '<skins>' '  <png name="a" src="4242"/>' '  <pgn name="b" src="100"/>' \
  '  <png name="c" src="100" mode="mask"/>' '</skins>' >"$work/skins.xml"
expect "skins: image id" skins.xml 1 'skins.xml:3:17: error: no image resource 4242 is embedded'
expect "skins: unknown skin tag" skins.xml 1 'skins.xml:4:3: error: unknown skin tag <pgn>; did you mean "png"?'

printf '%s\n' '<?xml version="1.0"?>' '<style>' '  <class name="a" crtex="FF0000" cursor="32649"/>' '</style>' \
  >"$work/styles.xml"
expect "styles: attribute" styles.xml 1 \
  'styles.xml:3:19: error: <class> does not take the attribute "crtex"; did you mean "crtext"?'
expect "styles: choice" styles.xml 1 'styles.xml:3:34: error: "cursor" wants one of "hand", "arrow", not "32649"'

# A class defined by an added styles document is known to the layout.
printf '%s\n' '<?xml version="1.0"?>' '<style>' '  <class name="mine" crtext="FF0000"/>' '</style>' >"$work/mine.xml"
layout uses_mine.xml '<text pos="0,0,10,10" class="mine">x</text>'
expect "added styles document" uses_mine.xml 0 '0 errors, 0 warnings' --styles mine.xml

expect "unreadable file" missing.xml 2 'missing.xml:0:0: error: cannot read the file (error 2)'

# The documents that ship, and those of the gallery and the examples.
res=$VIRU_SOURCE_DIR/app/res
gallery=$VIRU_SOURCE_DIR/tools/bkpreview/gallery
examples=$VIRU_SOURCE_DIR/examples
clean() {
  local label=$1; shift
  preview "$work" --check "$@"
  check "$label checks clean" "0|0 errors, 0 warnings" "$RC|$(tr -d '\r' <"$work/stdout.txt")"
}
clean "tool box layout" "$res/layout/main.xml"
clean "tool box skins" "$res/skins.xml"
clean "tool box styles" "$res/styles.xml"
clean "tool box strings" "$res/strings.xml"
clean "gallery" --skins "$gallery/skins.xml" --styles "$gallery/styles.xml" "$gallery/gallery.xml"
clean "hello example" --styles "$examples/hello/styles.xml" "$examples/hello/hello.xml"
clean "settings example" --skins "$examples/settings/skins.xml" --styles "$examples/settings/styles.xml" \
  "$examples/settings/settings.xml"

[ "$FAILURES" = 0 ] && echo "bkpreview_check: all checks passed"
exit $((FAILURES > 0))
