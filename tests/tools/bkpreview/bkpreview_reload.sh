#!/usr/bin/env bash
# bkpreview's open window reloads the author's artwork: an image of --images
# that is rewritten, added or removed shows at once. A document that stops
# parsing is reported on standard error and drawn as a red banner across the
# top (also in a layered window), over the last good content; the banner goes
# when the file parses again.
set -uo pipefail
source "$VIRU_SOURCE_DIR/tests/tools/bkpreview/preview-lib.sh"
source "$VIRU_SOURCE_DIR/tests/app/window-lib.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/bkpreview-reload.XXXXXX")
export work

scenario() {
  set -uo pipefail
  source "$VIRU_SOURCE_DIR/tests/tools/bkpreview/preview-lib.sh"
  source "$VIRU_SOURCE_DIR/tests/app/window-lib.sh"
  expect_pixel() {  # expect_pixel <label> <x> <y> <RRGGBB>: waits 3 s at most
    wait_pixel "$2" "$3" "$4" 30
    check "$1" "$4" "$(pixel "$2" "$3")"
  }
  errors() { tr -d '\r' <"$work/stderr.txt" | grep -c 'live.xml: line'; }
  # live <layered> [broken]: the watched layout, written in one go.
  live() {
    local tail='  </body>'
    [ "${2:-}" = broken ] && tail='  <body>'
    cat >"$work/live.tmp" <<XML
<layer title="bkpreview reload" width="200" height="120" layered="$1">
  <body crbg="FFFFFF">
    <dlg pos="0,0,-0,-0" crbg="FFFFFF"/>
    <img pos="10,60" skin="t_art"/>
$tail
</layer>
XML
    mv "$work/live.tmp" "$work/live.xml"
  }
  art() {  # art <colour>: image 4242, replaced in one go
    convert -size 20x20 "xc:#$1" "PNG32:$work/art/tmp.png" && mv "$work/art/tmp.png" "$work/art/4242.png"
  }

  xdotool mousemove 1270 1010
  mkdir -p "$work/art"
  echo '<skins><png name="t_art" src="4242"/></skins>' >"$work/skins.xml"
  art 00FF00
  live 0
  cp "$PREVIEW_EXE" "$work/"
  ( cd "$work" && exec wine ./bkpreview.exe --skins skins.xml --images art live.xml \
      </dev/null >/dev/null 2>"$work/stderr.txt" ) &
  local pid=$!
  if ! find_named '^bkpreview reload$'; then
    echo "FAIL no bkpreview window"; kill "$pid"; return 1
  fi
  expect_pixel "first image" 20 70 00FF00
  sleep 0.3  # a write time the first read did not see
  art 0000FF
  expect_pixel "image rewritten: shown" 20 70 0000FF
  rm "$work/art/4242.png"
  expect_pixel "image removed: nothing drawn" 20 70 FFFFFF
  art FF8000
  expect_pixel "image added again: shown" 20 70 FF8000
  expect_pixel "no banner while the document parses" 2 2 FFFFFF

  live 0 broken
  expect_pixel "broken: banner at the left top" 2 2 CC0000
  expect_pixel "broken: banner across the width" 197 2 CC0000
  check "broken: the last good content below it" FF8000 "$(pixel 20 70)"
  local n=0; while [ "$(errors)" = 0 ] && [ $n -lt 30 ]; do sleep 0.1; n=$((n + 1)); done
  check "broken: one line on standard error" 1 "$(errors)"
  case $(tr -d '\r' <"$work/stderr.txt") in
    *"bkpreview: live.xml: line 6, column"*) echo "ok   broken: the line names file, line and column" ;;
    *) echo "FAIL broken: standard error is '$(cat "$work/stderr.txt")'"; FAILURES=$((FAILURES + 1)) ;;
  esac
  art 00FFFF
  sleep 1
  check "broken: images wait for a document that parses" FF8000 "$(pixel 20 70)"

  live 0
  expect_pixel "mended: the banner goes" 2 2 FFFFFF
  expect_pixel "mended: the images read meanwhile" 20 70 00FFFF
  check "mended: nothing more on standard error" 1 "$(errors)"

  # A layered window shows the banner as well: GDI's text and fill get alpha.
  live 1
  expect_pixel "layered: content" 20 70 00FFFF
  live 1 broken
  expect_pixel "layered broken: banner" 2 2 CC0000
  live 1
  expect_pixel "layered mended: the banner goes" 2 2 FFFFFF

  kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
  return $((FAILURES > 0))
}
export -f scenario window_geometry pixel wait_pixel

run_window_scenario "bkpreview reload"
