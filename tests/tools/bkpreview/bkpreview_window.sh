#!/usr/bin/env bash
# bkpreview's real window under the pointer: an edit of the layout shows
# within a second in the same place, a broken edit keeps the old content and
# puts the parser's line and column into the title, --events logs the
# notifications of real clicks in order, and bkpreview --png of the tool
# box's layout matches a screenshot of viru.exe's client area. A WM_CLOSE
# sent from another program ends bkpreview.
set -uo pipefail
source "$VIRU_SOURCE_DIR/tests/tools/bkpreview/preview-lib.sh"
source "$VIRU_SOURCE_DIR/tests/app/window-lib.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/bkpreview-window.XXXXXX")
export work

scenario() {
  set -uo pipefail
  source "$VIRU_SOURCE_DIR/tests/tools/bkpreview/preview-lib.sh"
  source "$VIRU_SOURCE_DIR/tests/app/window-lib.sh"
  now_ms() { date +%s%3N; }
  # wait_title <pattern>: true once the window's title matches (5 s at most).
  wait_title() {
    local n=0
    while [ $n -lt 50 ]; do
      TITLE=$(xdotool getwindowname "$WID" 2>/dev/null)
      case $TITLE in $1) return 0 ;; esac
      sleep 0.1; n=$((n + 1))
    done
    return 1
  }
  # Moves the pointer off every window (the screen's corner stays empty).
  park_pointer() { xdotool mousemove 1270 1010; sleep 0.2; }

  live() {  # live <body colour>: the watched layout, written in one go
    cat >"$work/live.tmp" <<XML
<?xml version="1.0" encoding="utf-8"?>
<layer title="bkpreview live" width="160" height="100">
  <body crbg="FFFFFF">
    <dlg pos="0,0,80,-0" crbg="$1"/>
    <roundrectdlgbtn id="9" pos="100,20,150,80" class="test_btn"/>
  </body>
</layer>
XML
    mv "$work/live.tmp" "$work/live.xml"
  }
  cat >"$work/styles.xml" <<'XML'
<style><class name="test_btn" crbg="808080" crbghover="0000FF" crbgpush="000080"/></style>
XML

  park_pointer
  live FF0000
  cp "$PREVIEW_EXE" "$work/"
  ( cd "$work" && exec wine ./bkpreview.exe --styles styles.xml --events events.jsonl live.xml </dev/null >/dev/null 2>&1 ) &
  local pid=$!
  if ! find_named '^bkpreview live$'; then
    echo "FAIL no bkpreview window"; kill "$pid"; return 1
  fi
  check "window size" 160x100 "${WW}x${WH}"
  wait_pixel 40 50 FF0000; check "first content" FF0000 "$(pixel 40 50)"
  local x0=$WX y0=$WY

  sleep 0.3  # a write time the first read did not see
  local start=$(now_ms)
  live 00FF00
  wait_pixel 40 50 00FF00 30
  local elapsed=$(( $(now_ms) - start ))
  check "edit shown" 00FF00 "$(pixel 40 50)"
  check "edit shown within a second" yes "$([ "$elapsed" -lt 1000 ] && echo yes || echo "no ($elapsed ms)")"
  window_geometry
  check "same place after the reload" "$x0,$y0" "$WX,$WY"

  printf '<layer title="bkpreview live" width="160" height="100">\n  <body crbg="FFFFFF">\n    <dlg pos="0,0,80,-0" crbg="0000FF">\n  </body>\n</layer>\n' >"$work/live.tmp"
  mv "$work/live.tmp" "$work/live.xml"
  if wait_title '*line 4, column*'; then echo "ok   broken edit: title shows '$TITLE'"
  else echo "FAIL broken edit: title is '$TITLE'"; FAILURES=$((FAILURES + 1)); fi
  check "broken edit keeps the old content" 00FF00 "$(pixel 40 50)"

  live 0000FF
  wait_title 'bkpreview live' || true
  check "fixed: title back" "bkpreview live" "$TITLE"
  wait_pixel 40 50 0000FF; check "fixed: new content" 0000FF "$(pixel 40 50)"

  # Real clicks: hover, press, release on the button, then away from it.
  : >"$work/events.jsonl"
  point 125 50; wait_pixel 110 50 0000FF
  xdotool click 1; sleep 0.3
  point 40 50; wait_pixel 110 50 808080
  sleep 0.3
  local sequence
  sequence=$(tr -d '\r' <"$work/events.jsonl" | grep '"id":9' | uniq | paste -sd'|')
  check "events of a click, in order" \
    '{"code":3,"name":"mousehover","id":9}|{"code":7,"name":"lbuttondown","id":9}|{"code":1,"name":"command","id":9,"class":"roundrectdlgbtn"}|{"code":4,"name":"mouseleave","id":9}' \
    "$sequence"
  # A WM_CLOSE sent from another program runs inside the window's GetMessage:
  # the program still ends, with code 0.
  timeout 20 wine "$VIRU_BUILD_DIR/tests/ui/host/foreign_sender.exe" "=bkpreview live" 10 0 0 \
    </dev/null >/dev/null 2>&1
  check "sent WM_CLOSE answered" 0 "$?"
  expect_exit "$pid" "exit code after a sent WM_CLOSE" \
    || { echo "FAIL bkpreview did not end after a sent WM_CLOSE"; FAILURES=$((FAILURES + 1)); }

  # The tool box's own layout against the real program's client area.
  park_pointer
  cp "$VIRU_BUILD_DIR/app/viru.exe" "$work/"
  ( cd "$work" && exec wine ./viru.exe </dev/null >/dev/null 2>&1 ) &
  pid=$!
  if find_named '^viru$'; then
    wait_pixel 311 120 ECF3FA
    sleep 0.5
    import -window root -crop "850x580+$WX+$WY" +repage "$work/viru.png"
    point 830 20; xdotool click 1
    preview "$work" --png toolbox.png "$(winepath -w "$VIRU_SOURCE_DIR/app/res/layout/main.xml")"
    check "toolbox png: exit code" 0 "$RC"
    # Inside the 4-pixel rim: the program cuts round corners and draws no border.
    local diff
    convert "$work/viru.png" -crop 842x572+4+4 +repage "$work/viru-inside.png"
    convert "$work/toolbox.png" -crop 842x572+4+4 +repage -alpha off "$work/toolbox-inside.png"
    diff=$(compare -metric AE -fuzz 2% "$work/viru-inside.png" "$work/toolbox-inside.png" null: 2>&1)
    check "toolbox png matches viru.exe" 0 "$diff"
  else
    echo "FAIL no viru window"; FAILURES=$((FAILURES + 1))
  fi
  wait_gone "$pid"
  kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
  return $((FAILURES > 0))
}
export -f scenario window_geometry pixel wait_pixel point

run_window_scenario "bkpreview window"
