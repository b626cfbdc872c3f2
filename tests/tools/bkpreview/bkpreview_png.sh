#!/usr/bin/env bash
# bkpreview --png of small documents: their pixels at scale 1.0 and 1.5, the
# alpha of a layered window, element states after --hover and --press,
# documents added with --skins/--styles/--strings, --events of the synthetic
# pointer, the tool box at each shipped rate with the shipped artwork, the gallery against its reference image, and exit code 2 with one
# line for every bad argument or file.
set -uo pipefail
source "$VIRU_SOURCE_DIR/tests/tools/bkpreview/preview-lib.sh"
preview_work bkpreview-png

# A 100 x 60 window: a red block at 10,10-30,30 and a button that turns from
# grey to blue under the pointer and dark blue when pressed.
cat >"$work/blocks.xml" <<'XML'
<?xml version="1.0" encoding="utf-8"?>
<layer title="blocks" width="100" height="60" dpiaware="1">
  <body crbg="FFFFFF">
    <dlg pos="10,10,30,30" crbg="FF0000"/>
    <roundrectdlgbtn id="7" pos="50,10,90,50" class="test_btn"/>
  </body>
</layer>
XML
cat >"$work/styles.xml" <<'XML'
<?xml version="1.0" encoding="utf-8"?>
<style>
  <class name="test_btn" crbg="808080" crbghover="0000FF" crbgpush="000080"/>
  <class name="roundrect_btn_nor" crbg="00FF00"/>
  <class name="test_round" crbg="0000FF" alphabg="255"/>
</style>
XML

preview "$work" --styles styles.xml --png plain.png blocks.xml
check "plain: exit code" 0 "$RC"
check "plain: size" 100x60 "$(png_size "$work/plain.png")"
check "plain: block" FF0000FF "$(png_pixel "$work/plain.png" 20 20)"
check "plain: body" FFFFFFFF "$(png_pixel "$work/plain.png" 40 20)"
check "plain: button normal" 808080FF "$(png_pixel "$work/plain.png" 70 30)"
check "plain: nothing on standard error" "" "$ERR"

preview "$work" --styles styles.xml --scale 1.5 --png scaled.png blocks.xml
check "1.5: exit code" 0 "$RC"
check "1.5: size" 150x90 "$(png_size "$work/scaled.png")"
# The block covers 15..44 now: inside at 16 and 43, outside at 14 and 46.
check "1.5: block near its left top" FF0000FF "$(png_pixel "$work/scaled.png" 16 16)"
check "1.5: block near its right bottom" FF0000FF "$(png_pixel "$work/scaled.png" 43 43)"
check "1.5: left of the block" FFFFFFFF "$(png_pixel "$work/scaled.png" 13 20)"
check "1.5: below the block" FFFFFFFF "$(png_pixel "$work/scaled.png" 20 46)"
check "1.5: button" 808080FF "$(png_pixel "$work/scaled.png" 105 45)"

preview "$work" --styles styles.xml --hover 70,30 --png hover.png --events hover.jsonl blocks.xml
check "hover: button colour" 0000FFFF "$(png_pixel "$work/hover.png" 70 30)"
check "hover: events" '{"code":3,"name":"mousehover","id":7}' "$(tr -d '\r' <"$work/hover.jsonl")"
preview "$work" --styles styles.xml --press 70,30 --png press.png --events press.jsonl blocks.xml
check "press: button colour" 000080FF "$(png_pixel "$work/press.png" 70 30)"
check "press: events" '{"code":3,"name":"mousehover","id":7}|{"code":7,"name":"lbuttondown","id":7}' \
  "$(tr -d '\r' <"$work/press.jsonl" | paste -sd'|')"
preview "$work" --styles styles.xml --scale 1.5 --press 105,45 --png press15.png blocks.xml
check "press at 1.5: button colour" 000080FF "$(png_pixel "$work/press15.png" 105 45)"
preview "$work" --styles styles.xml --hover 40,20 --png away.png blocks.xml
check "hover beside the button: normal colour" 808080FF "$(png_pixel "$work/away.png" 70 30)"

# The embedded classes come first: an added class of an existing name is ignored.
cat >"$work/tool.xml" <<'XML'
<layer title="tool" width="40" height="20"><body><dlg pos="0,0,-0,-0" class="roundrect_btn_nor"/></body></layer>
XML
preview "$work" --styles styles.xml --png tool.png tool.xml
check "embedded class wins" ECF3FAFF "$(png_pixel "$work/tool.png" 20 10)"

# Skins and strings documents from files: a colour skin as the frame, and a
# string id that the embedded table lacks shown as an element's text.
cat >"$work/skins.xml" <<'XML'
<skins><button name="test_frame" bg="00FF00"/></skins>
XML
cat >"$work/strings.xml" <<'XML'
<string><s id="4711">WWWWWWWW</s><s id="1">ignored</s></string>
XML
cat >"$work/framed.xml" <<'XML'
<layer title="framed" width="60" height="30" frame="test_frame">
  <body><text pos="2,2,-2,-2" crtext="000000" class="text_item">%str4711%</text></body>
</layer>
XML
preview "$work" --skins skins.xml --strings strings.xml --png framed.png framed.xml
check "skins document: frame colour" 00FF00FF "$(png_pixel "$work/framed.png" 1 28)"
dark=$(convert "$work/framed.png" -crop 56x26+2+2 +repage -colorspace gray -threshold 50% -negate -format '%[fx:mean>0.02]' info:)
check "strings document: the text is drawn" 1 "$dark"

# A layered window keeps its alpha: clear outside the shape that GDI+ fills,
# opaque inside.
cat >"$work/layered.xml" <<'XML'
<layer title="layered" width="40" height="40" layered="1"><body><rundrect pos="10,10,30,30" class="test_round"/></body></layer>
XML
preview "$work" --styles styles.xml --png layered.png layered.xml
check "layered: block" 0000FFFF "$(png_pixel "$work/layered.png" 20 20)"
check "layered: transparent around it" 00 "$(png_pixel "$work/layered.png" 5 20 | cut -c7-8)"

# The gallery shows every tag of the framework's tag tables (the list scroll
# bar only as the bar of its lists and scroll windows).
missing=""
for tag in $(sed -n 's/^ *{"\([A-Za-z0-9]*\)", &BkCreateElement.*/\1/p' \
    "$VIRU_SOURCE_DIR/ui/elements/bkelementtags.cpp" "$VIRU_SOURCE_DIR/ui/core/bktaglookup.cpp" | sort -u); do
  [ "$tag" = listscrollbar ] && continue
  grep -q "<$tag[ />]" "$VIRU_SOURCE_DIR/tools/bkpreview/gallery/gallery.xml" || missing="$missing $tag"
done
check "gallery: tags without a cell" "" "$missing"

# The gallery, run beside its images, against the committed references at
# 1.0 and 1.5 (a few grey levels of font anti-aliasing allowed). After a
# deliberate change, scripts/render-gallery renders both references again.
gallery=$work/gallery
cp -r "$VIRU_SOURCE_DIR/tools/bkpreview/gallery" "$gallery"
for scale in 1.0 1.5; do
  name=gallery.png
  [ "$scale" = 1.0 ] || name=gallery-$scale.png
  preview "$gallery" --skins skins.xml --styles styles.xml --scale "$scale" --png "$work/$name" gallery.xml
  check "gallery at $scale: exit code" 0 "$RC"
  diff=$(compare -metric AE -fuzz 2% "$work/$name" "$VIRU_SOURCE_DIR/tests/tools/bkpreview/data/$name" null: 2>&1)
  check "gallery at $scale: pixels off the reference" 0 "$diff"
done

# Exit 2 and one line on standard error, no image and no crash.
printf '<layer title="x">\n  <body>\n    <dlg pos="0,0,10,10">\n  </body>\n</layer>\n' >"$work/broken.xml"
printf '<skins>\n<png name="a" src="1"\n</skins>\n' >"$work/broken-skins.xml"
printf '<style/>\n' >"$work/wrongroot.xml"
expect_refusals "$work" <<'CASES'
no layout|usage:|--png out.png
unknown option|unknown option --frob|--frob 1 --png out.png blocks.xml
option without value|--png needs a value|blocks.xml --png
bad point|--hover wants X,Y|--hover 3 --png out.png blocks.xml
bad scale|--scale wants|--scale big --png out.png blocks.xml
two layouts|more than one layout|--png out.png blocks.xml tool.xml
missing layout|missing.xml: cannot read|--png out.png missing.xml
missing styles|nostyles.xml: cannot read|--styles nostyles.xml --png out.png blocks.xml
layout parse error|broken.xml: line 4, column|--png out.png broken.xml
skins parse error|broken-skins.xml: line 3, column|--skins broken-skins.xml --png out.png blocks.xml
wrong root|must be <layer>|--png out.png wrongroot.xml
styles document as skins|must be <skins>|--skins styles.xml --png out.png blocks.xml
directory as layout|cannot read|--png out.png .
CASES

# The tool box's layout at every shipped rate, from beside the shipped
# settings and artwork: its logo is the image made for that rate.
mkdir -p "$work/shipped"
cp -r "$VIRU_BUILD_DIR/app/data" "$work/shipped/"
toolbox=$(winepath -w "$VIRU_SOURCE_DIR/app/res/layout/main.xml")
for rate in 1.25 1.5 2.0; do
  dir=$(LC_ALL=C printf '%.1f' "$rate")
  size=$(awk -v s="$rate" 'BEGIN { printf "%dx%d", 850 * s, 580 * s }')
  preview "$work/shipped" --scale "$rate" --png "toolbox-$rate.png" "$toolbox"
  check "toolbox at $rate: size" "$size" "$(png_size "$work/shipped/toolbox-$rate.png")"
  made=$work/shipped/data/dpiimg/$dir/bkpreview/104_$dir.png
  logo=$(identify -format '%w' "$made")
  at=$(awk -v s="$rate" 'BEGIN { printf "%d", 10 * s }')
  top=$(( $(awk -v s="$rate" 'BEGIN { printf "%d", 40 * s }') / 2 - at ))
  convert -size "${logo}x$logo" xc:#FAFAFA "$made" -composite "$work/logo-expected.png"
  convert "$work/shipped/toolbox-$rate.png" -crop "${logo}x$logo+$at+$top" +repage -alpha off "$work/logo-drawn.png"
  check "toolbox at $rate: logo drawn from the image made for it" 0 \
    "$(compare -metric AE -fuzz 4% "$work/logo-drawn.png" "$work/logo-expected.png" null: 2>&1 | awk '{ print int($1) }')"
done

# An image that cannot be written: exit 2 as well.
preview "$work" --png "nodir\\out.png" blocks.xml
check "unwritable image: exit code" 2 "$RC"

# --a11y prints what a reader gets: the red block has no id and no words, so
# only the button is there, as one object of the client.
preview "$work" --styles styles.xml --a11y blocks.xml
check "a11y: exit code" 0 "$RC"
check "a11y: tree" 'client "blocks" [invisible, focusable] 0,0 100x60|  push button "" [] 50,10 40x40 action="Press"' \
  "$(tr -d '\r' <"$work/stdout.txt" | paste -sd'|')"

[ "$FAILURES" = 0 ] && echo "bkpreview png: all checks passed"
exit $((FAILURES > 0))
