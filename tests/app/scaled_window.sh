#!/usr/bin/env bash
# The real viru.exe at one display DPI (the prefix's LogPixels), run from a
# program directory laid out as shipped: data\dpiconfig.ini and the scaled
# artwork beside the program. The window opens at 850x580 times the snapped
# rate with its shadow 12 pixels times the rate around it; the logo, a tile
# picture, the close button and the shadow show the images made for that
# rate (compared with those PNGs, and told apart from an enlarged 1.0 image);
# texts grow in proportion; the title drags, the buttons and all ten tiles
# answer real pointer input at their scaled places.
#   scaled_window.sh <dpi> [--no-settings]
# --no-settings: the program alone, without the settings file: as unscaled.
# Screenshots stay in the test's output directory (path printed).
set -uo pipefail
DPI=$1
SETTINGS=1
[ "${2:-}" = --no-settings ] && SETTINGS=0
source "$VIRU_SOURCE_DIR/tests/app/recorder-lib.sh"
source "$VIRU_SOURCE_DIR/tests/app/window-lib.sh"

case "$DPI" in
  96) RATE=1.0 ;; 120) RATE=1.25 ;; 144) RATE=1.5 ;; 192) RATE=2.0 ;;
  *) echo "scaled_window: no rate for $DPI DPI" >&2; exit 2 ;;
esac
[ $SETTINGS = 1 ] || RATE=1.0
# The rate's directory and file names, as the program prints them ("%.1f").
RATE_DIR=$(LC_ALL=C printf '%.1f' "$RATE")
label=$DPI; [ $SETTINGS = 1 ] || label=$DPI-no-settings
OUT=$VIRU_BUILD_DIR/tests/app/scaled_window/$label
rm -rf "$OUT"; mkdir -p "$OUT"
echo "screenshots and pictures in $OUT"

work=$(mktemp -d "${TMPDIR:-/tmp}/viru-scaled.XXXXXX")
export RATE RATE_DIR SETTINGS OUT work

scenario() {
  set -uo pipefail
  local failures=0
  check() {
    if [ "$2" = "$3" ]; then echo "ok   $1"; else echo "FAIL $1: expected '$2', got '$3'"; failures=$((failures + 1)); fi
  }
  # sc <logical length>: device pixels, truncated as the program scales.
  sc() { awk -v v="$1" -v s="$RATE" 'BEGIN { printf "%d", v * s }'; }
  # Client rectangles of the tiles at 1.0 and their colours.
  local tiles="$TOOLBOX_TILES" normal="$TOOLBOX_NORMAL" hover="$TOOLBOX_HOVER"

  local app=$work/app
  mkdir -p "$app"
  cp "$VIRU_BUILD_DIR/app/viru.exe" "$app/"
  if [ "$SETTINGS" = 1 ]; then
    cp -r "$VIRU_BUILD_DIR/app/data" "$app/"
    rm -rf "$app/data/dpiimg/"*/bkpreview
  fi
  recorders_install "$app"
  cd "$app"

  # shadow_geometry: "WxH+X+Y" of the program's visible untitled window as
  # large as the tool box grown by the shadow size.
  shadow_geometry() {
    xwininfo -root -children 2>/dev/null | grep '"viru.exe"' | grep -v '"viru":' \
      | grep -o '[0-9]*x[0-9]*+-\?[0-9]*+-\?[0-9]*' | awk -F'[x+]' '$1 > 100 { print; exit }'
  }

  start_viru || { echo "FAIL no window"; return 1; }
  local W H
  W=$(sc 850) H=$(sc 580)
  check "window size at $RATE" "${W}x${H}" "${WW}x${WH}"
  local s12 shadow
  s12=$(sc 12)
  shadow=$(shadow_geometry)
  check "shadow window: $s12 pixels around" "$((WW + 2 * s12))x$((WH + 2 * s12))+$((WX - s12))+$((WY - s12))" "$shadow"

  # Pointer away from every element, everything painted (the last tile's
  # background shows), then the screenshot.
  local bx by
  bx=$(sc 46) by=$(sc 450)
  point "$(sc 20)" "$(sc 545)"
  wait_pixel "$bx" "$by" $normal 50; check "tile 331 painted" $normal "$(pixel "$bx" "$by")"
  sleep 0.3
  import -window root "$OUT/screen.png"
  convert "$OUT/screen.png" -crop "$((WW + 2 * s12))x$((WH + 2 * s12))+$((WX - s12))+$((WY - s12))" +repage "$OUT/window.png"

  # picture_check <name> <PNG id> <1.0 file> <background> <x> <y> [strip states]:
  # the screen at client (x, y) holds the image made for this rate over the
  # background, and not the 1.0 image enlarged.
  picture_check() {
    local name=$1 id=$2 base=$3 bg=$4 x=$5 y=$6 states=${7:-1}
    local made=$VIRU_SOURCE_DIR/app/res/img/$base.png
    [ "$RATE" = 1.0 ] || made=$app/data/dpiimg/$RATE_DIR/viru/${id}_$RATE_DIR.png
    local w h
    w=$(identify -format '%w' "$made") h=$(identify -format '%h' "$made")
    w=$((w / states))
    convert -size "${w}x$h" "xc:#$bg" \( "$made" -crop "${w}x$h+0+0" +repage \) -composite "$OUT/$name-expected.png"
    local bw bh
    bw=$(identify -format '%w' "$VIRU_SOURCE_DIR/app/res/img/$base.png") bw=$((bw / states))
    convert -size "${w}x$h" "xc:#$bg" \( "$VIRU_SOURCE_DIR/app/res/img/$base.png" -crop "${bw}x$h+0+0" +repage \
      -filter Triangle -resize "${w}x$h!" \) -composite "$OUT/$name-enlarged.png"
    convert "$OUT/screen.png" -crop "${w}x$h+$((WX + x))+$((WY + y))" +repage "$OUT/$name-drawn.png"
    local made_diff enlarged_diff
    made_diff=$(compare -metric AE -fuzz 4% "$OUT/$name-drawn.png" "$OUT/$name-expected.png" null: 2>&1 | awk '{ print int($1) }')
    enlarged_diff=$(compare -metric AE -fuzz 4% "$OUT/$name-drawn.png" "$OUT/$name-enlarged.png" null: 2>&1 | awk '{ print int($1) }')
    echo "     $name: ${w}x$h, $made_diff pixels differ from the image made for $RATE, $enlarged_diff from the 1.0 image enlarged"
    check "$name drawn from the image made for $RATE" yes "$([ "$made_diff" -le $((w * h / 100)) ] && echo yes || echo no)"
    if [ "$RATE" != 1.0 ]; then
      check "$name is not the 1.0 image enlarged" yes "$([ "$enlarged_diff" -gt $((made_diff + w * h / 50)) ] && echo yes || echo no)"
    fi
  }
  # The logo at (10, 10) of the 40-pixel title bar; tile 323's picture 15
  # pixels into the tile, centred; the close button's normal state.
  local title_h
  title_h=$(sc 40)
  picture_check logo 104 logo FAFAFA "$(sc 10)" $((title_h / 2 - $(sc 10)))
  local tile_top tile_bottom
  tile_top=$(( $(sc 40) + $(sc 10) + $(sc 30) )) tile_bottom=$(( $(sc 40) + $(sc 10) + $(sc 110) ))
  picture_check tile323 203 toolbox_3 $normal $(( $(sc 10) + $(sc 295) + $(sc 15) )) $(( (tile_top + tile_bottom) / 2 - $(sc 20) ))
  picture_check close 100 btn_close FAFAFA $((WW - $(sc 30))) "$(sc 10)" 3

  # The shadow's outer corner lies beside the window, over the bare screen:
  # it is the corner of the shadow image made for this rate.
  local sx sy sbg made
  IFS='x+' read -r _ _ sx sy <<<"$shadow"
  sbg=$(convert "$OUT/screen.png" -crop 1x1+2+2 -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}' | head -n1 | tr -d '#')
  made=$VIRU_SOURCE_DIR/app/res/img/shadow.png
  [ "$RATE" = 1.0 ] || made=$app/data/dpiimg/$RATE_DIR/viru/103_$RATE_DIR.png
  convert -size "${s12}x$s12" "xc:#$sbg" \( "$made" -crop "${s12}x$s12+0+0" +repage \) -composite "$OUT/shadow-expected.png"
  convert "$OUT/screen.png" -crop "${s12}x$s12+$sx+$sy" +repage "$OUT/shadow-drawn.png"
  local shadow_diff
  shadow_diff=$(compare -metric AE -fuzz 4% "$OUT/shadow-drawn.png" "$OUT/shadow-expected.png" null: 2>&1 | awk '{ print int($1) }')
  check "shadow corner drawn from the image made for $RATE" 0 "$shadow_diff"

  # The rounded corners grow with the window: along the top row the window's
  # own colour starts about 6.5 pixels times the rate in.
  local k=0 corner=
  while [ $k -le "$(sc 20)" ]; do
    if [ "$(convert "$OUT/screen.png" -crop "1x1+$((WX + k))+$WY" -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}' | tr -d '#')" = FAFAFA ]; then
      corner=$k; break
    fi
    k=$((k + 1))
  done
  echo "     rounded corner: the top row starts at $corner"
  check "rounded corner scaled" yes "$([ -n "$corner" ] && [ "$corner" -ge "$(sc 6)" ] && [ "$corner" -le $(( $(sc 7) + 1 )) ] && echo yes || echo no)"

  # Texts in proportion: the ink of a tile's name and of the title, against
  # what 1.0 draws (hinting widens small Latin glyphs, hence the margin).
  ink() {
    convert "$OUT/screen.png" -crop "$3x$4+$((WX + $1))+$((WY + $2))" +repage -fuzz 25% -trim -format '%w %h' info: 2>/dev/null
  }
  proportion() {  # <what> <ink width> <ink height> <width at 1.0> <height at 1.0>
    local ok
    ok=$(awk -v w="$2" -v h="$3" -v w1="$4" -v h1="$5" -v s="$RATE" \
      'BEGIN { print (w >= w1 * s * 0.85 - 1 && w <= w1 * s * 1.15 + 1 && h >= h1 * s * 0.85 - 1 && h <= h1 * s * 1.15 + 1) ? "yes" : "no" }')
    echo "     $1: ink ${2}x$3 (at 1.0: ${4}x$5)"
    check "$1 in proportion" yes "$ok"
  }
  local iw ih
  read -r iw ih < <(ink $(( $(sc 10) + $(sc 295) + $(sc 68) )) "$tile_top" "$(sc 160)" $(( (tile_bottom - tile_top) / 2 )))
  proportion "tile name" "$iw" "$ih" 54 12
  read -r iw ih < <(ink "$(sc 36)" 0 "$(sc 100)" "$title_h")
  proportion "title" "$iw" "$ih" 28 11

  # Hover follows the pointer over the scaled tile.
  local x y cx cy
  # tile_place <id>: the tile's scaled centre, then a point of its background.
  tile_place() {
    local id l t r b
    read -r id l t r b < <(grep "^$1 " <<<"$tiles")
    echo "$(sc $(((l + r) / 2))) $(sc $(((t + b) / 2))) $(sc $((l + 6))) $(sc $(((t + b) / 2)))"
  }
  read -r cx cy x y < <(tile_place 323)
  point "$cx" "$cy"
  wait_pixel "$x" "$y" $hover; check "tile hover colour" $hover "$(pixel "$x" "$y")"
  # Every tile starts its tool when clicked at its scaled place.
  click_every_tile tile_place $hover || failures=$((failures + 1))

  # Resting on the close button at its scaled place shows its tooltip at
  # the pointer (a tip shows for the active window: the clicks made it so).
  point $((WW - $(sc 20) - 5)) "$(sc 20)"; sleep 0.2
  point $((WW - $(sc 20))) "$(sc 20)"
  local tip= tx ty
  k=0
  while [ -z "$tip" ] && [ $k -lt 50 ]; do
    sleep 0.1; k=$((k + 1))
    tip=$(xwininfo -root -children 2>/dev/null | grep '"viru.exe"' | grep -o '[0-9]*x[0-9]*+-\?[0-9]*+-\?[0-9]*' \
      | awk -F'[x+]' '$1 > 10 && $1 < 400 && $2 > 10 && $2 < 100 { print; exit }')
  done
  import -window root "$OUT/tooltip.png"
  IFS='x+' read -r _ _ tx ty <<<"${tip:-0x0+-9999+-9999}"
  echo "     tooltip: ${tip:-none}, pointer at $((WX + WW - $(sc 20))),$((WY + $(sc 20)))"
  check "close button's tooltip near the pointer" yes \
    "$([ $((tx - (WX + WW - $(sc 20)))) -gt -400 ] && [ $((tx - (WX + WW - $(sc 20)))) -lt 64 ] && [ $((ty - (WY + $(sc 20)))) -gt -64 ] && [ $((ty - (WY + $(sc 20)))) -lt 64 ] && echo yes || echo no)"

  # The title bar drags the window (the pressed point is past the 1.0 title
  # text, so the scaled title text covers it), the shadow follows.
  local ox=$WX oy=$WY
  point "$(sc 300)" "$(sc 20)"; xdotool mousedown 1
  xdotool mousemove_relative -- 30 20; sleep 0.1
  xdotool mousemove_relative -- 30 20; sleep 0.1
  xdotool mouseup 1; sleep 0.3
  window_geometry
  check "dragged by 60,40" "$((ox + 60)),$((oy + 40))" "$WX,$WY"
  check "shadow follows" "$((WW + 2 * s12))x$((WH + 2 * s12))+$((WX - s12))+$((WY - s12))" "$(shadow_geometry)"

  # The minimise button at its scaled place; a second start restores.
  point $((WW - $(sc 55))) "$(sc 20)"; xdotool click 1
  k=0
  while [ "$(xdotool getwindowgeometry "$WID" 2>/dev/null | grep -o '[0-9]*x[0-9]*' | head -n1)" = "${W}x$H" ] && [ $k -lt 30 ]; do
    sleep 0.1; k=$((k + 1))
  done
  check "minimise button minimises" yes "$([ $k -lt 30 ] && echo yes || echo no)"
  wine ./viru.exe </dev/null >/dev/null 2>&1
  k=0
  while [ "$(xdotool getwindowgeometry "$WID" 2>/dev/null | grep -o '[0-9]*x[0-9]*' | head -n1)" != "${W}x$H" ] && [ $k -lt 30 ]; do
    sleep 0.1; k=$((k + 1))
  done
  window_geometry
  check "a second start restores it" "${W}x$H" "${WW}x${WH}"

  # The close button at its scaled place ends the program.
  point $((WW - $(sc 20))) "$(sc 20)"; xdotool click 1
  stop_viru "close button"
  return $((failures > 0))
}
export -f scenario recorders_install recorders_wait recorders_check_table click_every_tile start_viru stop_viru wait_gone expect_exit window_named window_find window_geometry pixel wait_pixel point
export RECORDER_TABLE

# Screenshots must see only this program, and the window at 2.0 (1700x1160)
# must fit: a display (and compositor) of its own.
fdfile=$(mktemp)
Xvfb -displayfd 3 -screen 0 2048x1536x24 -nolisten tcp 3>"$fdfile" >/dev/null 2>&1 &
XVFB_PID=$!
n=0; while [ ! -s "$fdfile" ] && [ $n -lt 100 ]; do sleep 0.1; n=$((n + 1)); done
export DISPLAY=:$(head -n1 "$fdfile"); rm -f "$fdfile"
n=0; until xdpyinfo >/dev/null 2>&1 || [ $n -ge 100 ]; do sleep 0.1; n=$((n + 1)); done
xcompmgr -n >/dev/null 2>&1 &
XCOMP_PID=$!
trap 'kill $XCOMP_PID $XVFB_PID 2>/dev/null; wait $XCOMP_PID $XVFB_PID 2>/dev/null; rm -rf "$work"' EXIT

"$VIRU_SOURCE_DIR/scripts/lib/wine-variant" --dpi "$DPI" -- bash -c scenario
