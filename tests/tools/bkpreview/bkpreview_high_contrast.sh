#!/usr/bin/env bash
# The tool box's layout in bkpreview's real window, in a copy of the prefix
# whose system colours are a high-contrast scheme: with the theme off it
# draws its skins; switched on while the window is open (the stored flags,
# then WM_SETTINGCHANGE and WM_SYSCOLORCHANGE as Windows sends them) it
# redraws with the system colours: the window colour behind everything, the
# tiles as button faces with their texts and icons, the focus outline in the
# highlight colour. Started with the theme on, it draws so from its first
# paint, and the settings window's link takes the hot-tracking colour.
set -uo pipefail
source "$VIRU_SOURCE_DIR/tests/tools/bkpreview/preview-lib.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/bkpreview-contrast.XXXXXX")
export work

# The scheme, "R G B" as Windows stores it, and the same as screenshot hex.
WINDOW=000000 TEXT=FFFFFF FACE=000080 BTNTEXT=FFFF00 HILIGHT=00C0C0 HOT=FF80FF
export WINDOW TEXT FACE BTNTEXT HILIGHT HOT
colours='HKCU\Control Panel\Colors'
contrast='HKCU\Control Panel\Accessibility\HighContrast'
export contrast

scenario() {
  set -uo pipefail
  source "$VIRU_SOURCE_DIR/tests/tools/bkpreview/preview-lib.sh"
  source "$VIRU_SOURCE_DIR/tests/app/window-lib.sh"
  # System colours follow the registry once the wineserver starts again.
  wineserver -k; sleep 0.5
  probe() { ( cd "$work" && timeout 30 wine ./accessibility_probe.exe "$@" </dev/null 2>/dev/null | tr -d '\r' ); }
  start() {
    ( cd "$work" && exec wine ./bkpreview.exe "$@" </dev/null >/dev/null 2>&1 ) &
    PID=$!
    find_named "$TITLE"
    xdotool mousemove 1270 1010; sleep 0.5
  }
  stop() { timeout 10 wine "$VIRU_BUILD_DIR/tools/close-window/close-window.exe" "${TITLE//[\^\$]/}" >/dev/null 2>&1; wait "$PID"; }
  # colour_count <x> <y> <w> <h> <hex>: pixels of that colour in the client rectangle.
  colour_count() {
    import -window root -crop "$3x$4+$((WX + $1))+$((WY + $2))" -depth 8 txt:- 2>/dev/null | grep -c "#$5"
  }
  cp "$PREVIEW_EXE" "$VIRU_BUILD_DIR/tests/app/accessibility_probe.exe" "$work/"
  local toolbox
  toolbox=$(winepath -w "$VIRU_SOURCE_DIR/app/res/layout/main.xml")

  TITLE='^viru$'
  start "$toolbox" || { echo "FAIL no window"; return 1; }
  check "theme off: the skin's background" no "$([ "$(pixel 20 545)" = "$WINDOW" ] && echo yes || echo no)"
  check "theme off: the tile's own face" no "$([ "$(pixel 260 95)" = "$FACE" ] && echo yes || echo no)"
  wine reg add "$contrast" /v Flags /d 127 /f >/dev/null 2>&1
  check "setting change sent" sent "$(probe settingchange)"
  wait_pixel 20 545 "$WINDOW"
  check "switched on: the window colour" "$WINDOW" "$(pixel 20 545)"
  check "switched on: the tile's face" "$FACE" "$(pixel 260 95)"
  check "switched on: the tile's texts" yes "$([ "$(colour_count 100 95 170 55 "$BTNTEXT")" -gt 20 ] && echo yes || echo no)"
  check "switched on: the tile's icon stays" yes \
    "$([ "$(colour_count 56 100 40 40 "$FACE")" -lt 800 ] && echo yes || echo no)"
  # A click on an empty spot gives the window the keyboard; Tab shows the outline.
  point 20 545; xdotool click 1; sleep 0.3
  xdotool key Tab
  wait_pixel 817 20 "$HILIGHT"
  check "switched on: the focus outline" "$HILIGHT" "$(pixel 817 20)"
  stop

  # On from the start: the first paint already uses the system colours.
  start "$toolbox" || { echo "FAIL no window"; return 1; }
  check "on at start: the window colour" "$WINDOW" "$(pixel 20 545)"
  check "on at start: the tile's face" "$FACE" "$(pixel 260 95)"
  check "on at start: the title's text" yes "$([ "$(colour_count 30 5 60 30 "$TEXT")" -gt 10 ] && echo yes || echo no)"
  stop
  cp "$VIRU_SOURCE_DIR/tests/tools/bkpreview/data/settings.xml" "$work/"
  TITLE='^settings$'
  start settings.xml || { echo "FAIL no window"; return 1; }
  check "on at start: the link's colour" yes "$([ "$(colour_count 240 278 80 18 "$HOT")" -gt 10 ] && echo yes || echo no)"
  check "on at start: the progress bar's filled part" "$HILIGHT" "$(pixel 60 170)"
  check "on at start: the progress bar's track" "$WINDOW" "$(pixel 260 170)"
  check "on at start: the row's button" yes "$([ "$(colour_count 210 195 60 20 "$BTNTEXT")" -gt 10 ] && echo yes || echo no)"
  stop
  return $((FAILURES > 0))
}
export -f scenario

private_display
# shellcheck disable=SC2086
trap 'kill $DISPLAY_PIDS 2>/dev/null; wait $DISPLAY_PIDS 2>/dev/null; rm -rf "$work"' EXIT
"$VIRU_SOURCE_DIR/scripts/lib/wine-variant" --winver win10 \
  --reg "$colours" Window REG_SZ "0 0 0" --reg "$colours" WindowText REG_SZ "255 255 255" \
  --reg "$colours" ButtonFace REG_SZ "0 0 128" --reg "$colours" ButtonText REG_SZ "255 255 0" \
  --reg "$colours" Hilight REG_SZ "0 192 192" --reg "$colours" HilightText REG_SZ "0 0 0" \
  --reg "$colours" HotTrackingColor REG_SZ "255 128 255" --reg "$colours" GrayText REG_SZ "128 128 128" \
  --reg "$contrast" Flags REG_SZ 126 -- bash -c scenario
status=$?
[ "$status" = 0 ] && echo "bkpreview high contrast: all checks passed"
exit $status
