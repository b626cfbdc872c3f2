#!/usr/bin/env bash
# bkpreview --png with the author's own artwork and input: --images DIR
# replaces embedded and missing images of png, jpg and file skins (also at a
# display scale whose shipped variant it must hide), --click and --key send
# pointer clicks and keys in command-line order so that a toggle, a tab switch
# and keyboard steps show in the PNG and the event log, and their bad values
# end with exit code 2 and one line.
set -uo pipefail
source "$VIRU_SOURCE_DIR/tests/tools/bkpreview/preview-lib.sh"
preview_work bkpreview-steps

# --images: the embedded logo (104), an id no resource has (4242), a JPG
# (4243) and a file skin whose file is missing (4244), each a 20 x 20 block.
cat >"$work/skins.xml" <<'XML'
<skins>
  <png name="t_logo" src="104"/>
  <png name="t_new" src="4242"/>
  <jpg name="t_jpg" src="4243"/>
  <skinpng name="t_file" src="4244" file="img\missing.png"/>
  <png name="t_nosrc"/>
</skins>
XML
cat >"$work/art.xml" <<'XML'
<layer title="art" width="140" height="40" dpiaware="1">
  <body crbg="FFFFFF">
    <img pos="10,10" skin="t_logo"/>
    <img pos="40,10" skin="t_new"/>
    <img pos="70,10" skin="t_jpg"/>
    <imgex pos="100,10" skin="t_file" sub="0" alpha="255"/>
  </body>
</layer>
XML
mkdir -p "$work/art"
convert -size 20x20 xc:'#00FF00' "PNG32:$work/art/104.png"
convert -size 20x20 xc:'#0000FF' "PNG32:$work/art/4242.png"
convert -size 20x20 xc:'#FF0000' -quality 100 "$work/art/4243.jpg"
convert -size 20x20 xc:'#FFFF00' "PNG32:$work/art/4244.PNG"
# Names that are no image id are not read: 0 is no resource, skins without
# `src` name it.
convert -size 20x20 xc:'#FF00FF' "PNG32:$work/art/0.png"
convert -size 20x20 xc:'#FF00FF' "PNG32:$work/art/logo.png"

# red <RRGGBBAA>: "red" when red dominates (a JPG's block is near, not exact).
red() { local p=$1; [ $((16#${p:0:2})) -gt 200 ] && [ $((16#${p:2:2})) -lt 60 ] && [ $((16#${p:4:2})) -lt 60 ] && echo red || echo "$p"; }

preview "$work" --skins skins.xml --png embedded.png art.xml
check "without --images: exit code" 0 "$RC"
check "without --images: the embedded logo" no \
  "$([ "$(png_pixel "$work/embedded.png" 20 20)" = 00FF00FF ] && echo yes || echo no)"
check "without --images: no image 4242" FFFFFFFF "$(png_pixel "$work/embedded.png" 50 20)"

preview "$work" --skins skins.xml --images art --png art.png art.xml
check "--images: exit code" 0 "$RC"
check "--images: nothing on standard error" "" "$ERR"
check "--images: replaces the embedded logo" 00FF00FF "$(png_pixel "$work/art.png" 20 20)"
check "--images: its own size" FFFFFFFF "$(png_pixel "$work/art.png" 31 20)"
check "--images: an id without resource" 0000FFFF "$(png_pixel "$work/art.png" 50 20)"
check "--images: a jpg skin" red "$(red "$(png_pixel "$work/art.png" 80 20)")"
check "--images: a file skin's resource fallback (.PNG)" FFFF00FFFF "$(png_pixel "$work/art.png" 110 20)FF"
check "--images: 0.png and logo.png are left alone" 0 \
  "$(convert "$work/art.png" -fill black +opaque '#FF00FF' -format '%[fx:mean*w*h]' info: 2>/dev/null | awk '{ print int($1) }')"

# At 1.5 beside the shipped artwork the logo has a variant made for that
# rate; the replacement is scaled instead (30 x 30 at 15,15).
mkdir -p "$work/shipped"
cp -r "$VIRU_BUILD_DIR/app/data" "$work/shipped/"
cp "$work/skins.xml" "$work/art.xml" "$work/shipped/"
cp -r "$work/art" "$work/shipped/"
preview "$work/shipped" --skins skins.xml --scale 1.5 --png variant.png art.xml
check "1.5 without --images: the shipped variant" no \
  "$([ "$(png_pixel "$work/shipped/variant.png" 30 30)" = 00FF00FF ] && echo yes || echo no)"
preview "$work/shipped" --skins skins.xml --images art --scale 1.5 --png scaled.png art.xml
check "1.5 with --images: the replacement, scaled" '00FF00FF|00FF00FF' \
  "$(png_pixel "$work/shipped/scaled.png" 17 17)|$(png_pixel "$work/shipped/scaled.png" 42 42)"

# --click and --key. The layer takes the keyboard: Tab moves the focus.
cat >"$work/input.xml" <<'XML'
<layer title="input" width="200" height="120" keyboard="1">
  <body crbg="FFFFFF">
    <check id="1" pos="10,10,90,30">check</check>
    <roundrectdlgbtn id="2" pos="100,10,140,30" class="t_btn"/>
    <roundrectdlgbtn id="3" pos="150,10,190,30" class="t_btn"/>
    <tabctrl id="4" pos="10,40,-10,-10" tabwidth="50" tabheight="20" framepos="0">
      <tab title="one"><dlg pos="0,0,-0,-0" crbg="DAE4ED"/></tab>
      <tab title="two"><dlg pos="0,0,-0,-0" crbg="C4D8F5"/></tab>
    </tabctrl>
  </body>
</layer>
XML
cat >"$work/styles.xml" <<'XML'
<style><class name="t_btn" crbg="808080" crbghover="0000FF" crbgpush="000080"/></style>
XML
events() { tr -d '\r' <"$1" | paste -sd'|'; }

preview "$work" --styles styles.xml --png plain.png input.xml
check "no input: first page" DAE4EDFF "$(png_pixel "$work/plain.png" 100 95)"

preview "$work" --styles styles.xml --click 20,20 --click 85,50 --png clicked.png --events clicked.jsonl input.xml
check "clicks: exit code" 0 "$RC"
check "clicks: the second tab's page" C4D8F5FF "$(png_pixel "$work/clicked.png" 100 95)"
# The tab control's own hover reports left out.
check "clicks: events in order" \
  '{"code":3,"name":"mousehover","id":1}|{"code":7,"name":"lbuttondown","id":1}|{"code":1,"name":"command","id":1,"class":"check","checked":1}|{"code":3,"name":"mousehover","id":4}|{"code":4,"name":"mouseleave","id":1}|{"code":5,"name":"tab_selchanging","id":4,"new":1,"old":0,"refuse":0}|{"code":7,"name":"lbuttondown","id":4}|{"code":1,"name":"command","id":4,"class":"tabctrl"}' \
  "$(events "$work/clicked.jsonl" | tr '|' '\n' | grep -v tab_hoverchanged | paste -sd'|')"
preview "$work" --styles styles.xml --click 20,20 --click 20,20 --events twice.jsonl --png twice.png input.xml
check "two clicks: unchecked again" '"checked":1|"checked":0' \
  "$(grep -o '"checked":[01]' "$work/twice.jsonl" | paste -sd'|')"
# The pointer stays where the click left it: the button is hovered, not pushed.
preview "$work" --styles styles.xml --click 120,20 --png hover.png input.xml
check "click: the button hovered afterwards" 0000FFFF "$(png_pixel "$work/hover.png" 120 20)"

preview "$work" --styles styles.xml --key tab,tab,space --events keys.jsonl --png keys.png input.xml
check "keys: exit code" 0 "$RC"
check "keys: Space clicks the second focused element" 2 \
  "$(grep -o '"name":"command","id":[0-9]*' "$work/keys.jsonl" | grep -o '[0-9]*$' | paste -sd'|')"
check "keys: the focus outline beside it" no \
  "$([ "$(png_pixel "$work/keys.png" 97 20)" = FFFFFFFF ] && echo outline-missing || echo no)"
preview "$work" --styles styles.xml --key tab,tab,tab --key shift+tab --key enter --events back.jsonl --png back.png input.xml
check "keys: shift+tab goes back" 2 \
  "$(grep -o '"name":"command","id":[0-9]*' "$work/back.jsonl" | grep -o '[0-9]*$' | paste -sd'|')"
# A click and keys in one run, in command-line order: the check box toggles
# by the click, then Tab reaches it first and Space toggles it back.
preview "$work" --styles styles.xml --click 20,20 --key tab,space --events mixed.jsonl --png mixed.png input.xml
check "click then keys: in order" '"checked":1|"checked":0' \
  "$(grep -o '"checked":[01]' "$work/mixed.jsonl" | paste -sd'|')"

# A picture wider than anything drawn (17000 px): refused before it is decoded.
mkdir -p "$work/hugeart"
python3 -c "import sys; sys.path.insert(0, sys.argv[1]); import testimages; testimages.uniform_png(sys.argv[2], 17000, 10, (0, 255, 0, 255))" \
  "$VIRU_SOURCE_DIR/tests/support" "$work/hugeart/104.png"

# Exit 2 and one line on standard error, no image.
expect_refusals "$work" <<'CASES'
bad click|--click wants X,Y|--click 3 --png out.png input.xml
unknown key|--key wants key names|--key tab,frob --png out.png input.xml
empty key|--key wants key names|--key tab,,space --png out.png input.xml
f13|--key wants key names|--key f13 --png out.png input.xml
click without png|only apply to --png|--click 1,1 input.xml
key without png|only apply to --png|--key tab input.xml
missing image directory|noart: cannot list the images|--images noart --png out.png input.xml
image directory a file|input.xml: cannot list the images|--images input.xml --png out.png input.xml
a picture too large to draw|hugeart\\104.png: not a PNG or JPEG picture of a size that can be drawn|--images hugeart --png out.png input.xml
CASES

[ "$FAILURES" = 0 ] && echo "bkpreview steps: all checks passed"
exit $((FAILURES > 0))
