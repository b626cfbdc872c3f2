#!/usr/bin/env bash
# Check and radio boxes in the visual style and, with visual styles turned off
# in the prefix, in the classic look; --events of the value notifications and
# --refuse, which keeps the old tab page and the old slider position.
set -uo pipefail
source "$VIRU_SOURCE_DIR/tests/tools/bkpreview/preview-lib.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/bkpreview-values.XXXXXX")
themekey='HKCU\Software\Microsoft\Windows\CurrentVersion\ThemeManager'
saved_theme=$(wine reg query "$themekey" /v ThemeActive 2>/dev/null | tr -d '\r' | awk '/ThemeActive/ {print $3}')
restore_theme() {
  if [ -n "$saved_theme" ]; then
    wine reg add "$themekey" /v ThemeActive /d "$saved_theme" /f >/dev/null 2>&1
  else
    wine reg delete "$themekey" /v ThemeActive /f >/dev/null 2>&1
  fi
}
trap 'restore_theme; rm -rf "$work"' EXIT

cat >"$work/boxes.xml" <<'XML'
<?xml version="1.0" encoding="utf-8"?>
<layer title="boxes" width="120" height="40">
  <body crbg="FFFFFF">
    <check pos="4,4,60,24"/>
    <radio pos="64,4,116,24" group="t_boxes"/>
  </body>
</layer>
XML

# glyph_pixels <png>: the check glyph's rectangle (13 wide, the element's height), one colour per pixel.
glyph_pixels() { convert "$1" -crop 13x20+4+4 +repage -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}' | tr '\n' ' '; }
not_white() { echo "$1" | tr ' ' '\n' | grep -v -c -e '#FFFFFF' -e '^$'; }

preview "$work" --png themed.png boxes.xml
check "themed: exit code" 0 "$RC"
themed=$(glyph_pixels "$work/themed.png")

# The visual-styles library reads this when a process loads it.
wine reg add "$themekey" /v ThemeActive /d 0 /f >/dev/null 2>&1
preview "$work" --png classic.png boxes.xml
check "classic: exit code" 0 "$RC"
restore_theme
classic=$(glyph_pixels "$work/classic.png")

check "themed glyph drawn" yes "$([ "$(not_white "$themed")" -gt 10 ] && echo yes || echo no)"
check "classic glyph drawn" yes "$([ "$(not_white "$classic")" -gt 10 ] && echo yes || echo no)"
check "themed and classic glyphs differ" yes "$([ "$themed" != "$classic" ] && echo yes || echo no)"
# The classic frame is sunken: a light inner edge beside the dark outer one,
# which the flat themed frame does not have.
check "classic frame is sunken" yes "$(echo "$classic" | grep -q '#E3E3E3' && echo yes || echo no)"
check "themed frame is flat" no "$(echo "$themed" | grep -q '#E3E3E3' && echo yes || echo no)"

# A slider pressed on its track and a tab head pressed, each refused.
cat >"$work/refuse.xml" <<'XML'
<?xml version="1.0" encoding="utf-8"?>
<layer title="refuse" width="200" height="120">
  <body crbg="FFFFFF">
    <slider id="4" pos="0,0,110,20" sliderpos="0"/>
    <tabctrl id="5" pos="0,30,200,120" tabwidth="50" tabheight="20">
      <tab title="A"><dlg pos="0,0,-0,-0" crbg="FF0000"/></tab>
      <tab title="B"><dlg pos="0,0,-0,-0" crbg="0000FF"/></tab>
    </tabctrl>
  </body>
</layer>
XML
preview "$work" --refuse 5,11 --events tab.jsonl --press 75,40 --png tab.png refuse.xml
check "refused tab: exit code" 0 "$RC"
check "refused tab: the old page stays" FF0000 "$(png_pixel "$work/tab.png" 100 90 | cut -c1-6)"
check "refused tab: logged" '{"code":5,"name":"tab_selchanging","id":5,"new":1,"old":0,"refuse":1}' \
  "$(grep '"code":5,' "$work/tab.jsonl" | tr -d '\r')"
preview "$work" --events tab2.jsonl --press 75,40 --png tab2.png refuse.xml
check "accepted tab: the new page" 0000FF "$(png_pixel "$work/tab2.png" 100 90 | cut -c1-6)"
preview "$work" --refuse 11 --events slider.jsonl --press 80,10 --png slider.png refuse.xml
check "refused slider: logged" '{"code":11,"name":"slider_poschanging","id":4,"new":75,"old":0,"refuse":1}' \
  "$(grep '"code":11,' "$work/slider.jsonl" | tr -d '\r')"
check "bad --refuse" 2 "$(preview "$work" --refuse 5,x --png x.png refuse.xml; echo "$RC")"

[ "$FAILURES" -eq 0 ]
