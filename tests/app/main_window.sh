#!/usr/bin/env bash
# The real viru.exe driven like a user: tile colours follow the pointer and
# the button, a click starts the tile's tool (recorders stand in for the
# tools), the title area drags the window, the minimise button minimises, and
# the close button and Alt+F4 end the program with exit code 0. Below Windows
# 10 (and on servers) the last two tiles are hidden. Each release runs in a
# prefix of its own.
set -uo pipefail
source "$VIRU_SOURCE_DIR/tests/app/recorder-lib.sh"
source "$VIRU_SOURCE_DIR/tests/app/window-lib.sh"
source "$VIRU_SOURCE_DIR/tests/support/collector-lib.sh"

# collector_events <program dir>: "funcname opertype" of every report received, in order, joined by |.
collector_events() {
  python3 - "$1/reports.db" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
rows = db.execute("SELECT r.id, f.key, f.value FROM reports r JOIN fields f ON f.report_id = r.id "
                  "WHERE f.key IN ('funcname', 'opertype') ORDER BY r.id, f.key").fetchall()
events = {}
for report, key, value in rows:
    events.setdefault(report, {})[key] = value
print("|".join("%s %s" % (e.get("funcname"), e.get("opertype")) for _, e in sorted(events.items())))
PY
}

work=$(mktemp -d "${TMPDIR:-/tmp}/viru-mainwnd.XXXXXX")
trap 'rm -rf "$work"' EXIT
export work

TILES=$TOOLBOX_TILES
NORMAL=$TOOLBOX_NORMAL
HOVER=$TOOLBOX_HOVER
PANEL=FFFFFF
EMPTY_X=20 EMPTY_Y=545   # white panel, no element

scenario() {
  set -uo pipefail
  local failures=0
  check() {
    if [ "$2" = "$3" ]; then echo "ok   $1"; else echo "FAIL $1: expected '$2', got '$3'"; failures=$((failures + 1)); fi
  }
  tile() { grep "^$1 " <<<"$TILES"; }
  # A point of the tile's own background: left of its picture.
  tile_bg() { local id l t r b; read -r id l t r b < <(tile "$1"); echo "$((l + 6)) $(((t + b) / 2))"; }
  tile_centre() { local id l t r b; read -r id l t r b < <(tile "$1"); echo "$(((l + r) / 2)) $(((t + b) / 2))"; }
  tile_place() { echo "$(tile_centre "$1") $(tile_bg "$1")"; }

  local app=$work/$1
  mkdir -p "$app/data"
  cp "$VIRU_BUILD_DIR/app/viru.exe" "$app/"
  recorders_install "$app"
  collector_start "$app"
  # An early failure must not leave the collector listening.
  trap collector_stop EXIT
  cd "$app"


  if [ "$1" = win10 ]; then
    start_viru || { echo "FAIL no window"; return 1; }
    check "window size" "850x580" "${WW}x${WH}"

    local x y cx cy
    read -r x y < <(tile_bg 323)
    read -r cx cy < <(tile_centre 323)
    wait_pixel "$x" "$y" $NORMAL; check "tile normal colour" $NORMAL "$(pixel "$x" "$y")"
    # The tile's picture sits 15 pixels in, its blue face just below its top.
    local id l t r b
    read -r id l t r b < <(tile 323)
    check "tile picture drawn" 347AEB "$(pixel $((l + 15 + 20)) $(((t + b) / 2 - 20 + 3)))"
    point "$cx" "$cy"
    wait_pixel "$x" "$y" $HOVER; check "tile hover colour" $HOVER "$(pixel "$x" "$y")"
    point $EMPTY_X $EMPTY_Y
    wait_pixel "$x" "$y" $NORMAL; check "tile colour after leaving" $NORMAL "$(pixel "$x" "$y")"

    # A press keeps the tile pushed while the pointer wanders off; releasing
    # away from it is no click.
    point "$cx" "$cy"; wait_pixel "$x" "$y" $HOVER
    xdotool mousedown 1
    point $EMPTY_X $EMPTY_Y; sleep 0.3
    check "pushed colour held off the tile" $HOVER "$(pixel "$x" "$y")"
    xdotool mouseup 1
    wait_pixel "$x" "$y" $NORMAL; check "released away from the tile" $NORMAL "$(pixel "$x" "$y")"
    sleep 0.3
    check "no launch without a click" 0 "$(wc -l <"$VIRU_LAUNCH_LOG_UNIX")"

    # Every tile starts its tool, in the order clicked.
    click_every_tile tile_place $HOVER || failures=$((failures + 1))

    # The title area drags the window.
    local ox=$WX oy=$WY
    point 300 20; xdotool mousedown 1
    xdotool mousemove_relative -- 30 20; sleep 0.1
    xdotool mousemove_relative -- 30 20; sleep 0.1
    xdotool mouseup 1; sleep 0.3
    window_geometry
    check "dragged by 60,40" "$((ox + 60)),$((oy + 40))" "$WX,$WY"

    point 830 20; xdotool click 1
    stop_viru "close button"

    # Minimise, restore through a second start, then Alt+F4.
    start_viru || { echo "FAIL no window on the second run"; return 1; }
    point 795 20; xdotool click 1
    local k=0; while ! window_minimised && [ $k -lt 30 ]; do sleep 0.1; k=$((k + 1)); done
    check "minimise button minimises" yes "$(window_minimised && echo yes || echo no)"
    check "minimised program still runs" yes "$(kill -0 "$VIRU_PID" 2>/dev/null && echo yes || echo no)"
    wine ./viru.exe </dev/null >/dev/null 2>&1
    k=0; while window_minimised && [ $k -lt 30 ]; do sleep 0.1; k=$((k + 1)); done
    window_geometry
    check "a second start restores it" "850x580" "${WW}x${WH}"
    focus_window
    xdotool key alt+F4
    stop_viru "Alt+F4"

    # Opening reports once; every tile but the control panel and the
    # calculator reports its name before the launch; the second start shows
    # no window of its own and reports nothing.
    check "usage events" "工具箱主界面 1|软件卸载 2|磁盘清理 2|远程桌面 2|桌面图标设置 2|磁盘检测 2|磁盘管理 2|流氓软件清理 2|设置文件关联 2|工具箱主界面 1" \
      "$(collector_events "$app")"
  else
    start_viru || { echo "FAIL no window"; return 1; }
    # Once the neighbouring tile shows, the window has painted.
    read -r x y < <(tile_bg 329)
    wait_pixel "$x" "$y" $NORMAL
    check "tile 329 shown" $NORMAL "$(pixel "$x" "$y")"
    for id in 330 331; do
      read -r x y < <(tile_bg $id)
      check "tile $id hidden" $PANEL "$(pixel "$x" "$y")"
      read -r cx cy < <(tile_centre $id)
      point "$cx" "$cy"; xdotool click 1
    done
    sleep 0.5
    check "hidden tiles start nothing" 0 "$(wc -l <"$VIRU_LAUNCH_LOG_UNIX")"
    focus_window
    xdotool key alt+F4
    stop_viru "Alt+F4"
    check "usage events" "工具箱主界面 1" "$(collector_events "$app")"
  fi
  collector_stop
  return $((failures > 0))
}
export TILES NORMAL HOVER PANEL EMPTY_X EMPTY_Y
export -f scenario collector_start collector_stop collector_events recorders_install recorders_wait recorders_check_table click_every_tile start_viru stop_viru \
  wait_gone expect_exit window_named window_find window_geometry window_visible window_minimised pixel wait_pixel point focus_window
export RECORDER_TABLE

# Screenshots, keys and clicks must reach only this program: a display (and
# compositor) of its own.
display_private compositor
# Server editions from 6.2 on have no release class: hidden as well.
scenario_in_releases win10 win81 server2019
