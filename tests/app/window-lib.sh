# Helpers for tests that drive the real tool box with xdotool. Sourced.
# Coordinates are client pixels of the window (it has no frame).

# Client rectangles of the tiles at scale 1.0, in id order (the layout's,
# moved by the content area and the tile panel), and their two colours.
TOOLBOX_TILES='322 40 80 275 160
323 305 80 540 160
324 575 80 810 160
325 40 190 275 270
326 305 190 540 270
327 575 190 810 270
328 40 300 275 380
329 305 300 540 380
330 575 300 810 380
331 40 410 275 490'
TOOLBOX_NORMAL=ECF3FA   # roundrect_btn_nor
TOOLBOX_HOVER=E3EBF4    # its hover and pushed colour
export TOOLBOX_TILES TOOLBOX_NORMAL TOOLBOX_HOVER

# window_named <title regex> [tenths of a second]: waits (10 s unless given)
# for a visible window of that title; sets WID.
window_named() {
  WID=
  local n=0 limit=${2:-100}
  while [ -z "$WID" ] && [ $n -lt "$limit" ]; do
    WID=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1 || true)
    [ -n "$WID" ] || sleep 0.1
    n=$((n + 1))
  done
  [ -n "$WID" ]
}

# find_named <title regex>: waits (10 s at most) for a visible window of that
# title; sets WID WX WY WW WH.
find_named() {
  window_named "$1" && window_geometry
}

# window_find: waits (10 s at most) for the tool box window; sets WID.
window_find() {
  window_named '^viru$'
}

# start_viru: starts ./viru.exe, waits for its window and its geometry; sets VIRU_PID.
start_viru() {
  wine ./viru.exe </dev/null >/dev/null 2>&1 &
  VIRU_PID=$!
  window_find && window_geometry
}

# wait_gone <pid> [tenths of a second]: waits (10 s unless given) for the
# process to end; sets WAITED to the tenths waited; false while it still runs.
wait_gone() {
  local limit=${2:-100}
  WAITED=0
  while kill -0 "$1" 2>/dev/null && [ $WAITED -lt "$limit" ]; do sleep 0.1; WAITED=$((WAITED + 1)); done
  ! kill -0 "$1" 2>/dev/null
}

# expect_exit <pid> <label> [tenths of a second]: waits (10 s unless given) for
# the process to end by itself and checks exit code 0 under <label> with the
# caller's `check`; false, once it is killed, when it was still running.
expect_exit() {
  if wait_gone "$1" "${3:-100}"; then
    wait "$1"; check "$2" 0 "$?"
    return 0
  else
    kill "$1" 2>/dev/null; wait "$1" 2>/dev/null
    return 1
  fi
}

# stop_viru <label>: waits (10 s at most) for the program to end by itself and
# checks exit code 0, through the caller's `check` and `failures`.
stop_viru() {
  expect_exit "$VIRU_PID" "$1: exit code" \
    || { echo "FAIL $1: the program is still running"; failures=$((failures + 1)); }
}

# window_geometry: sets WX WY WW WH from the X window.
window_geometry() {
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$WID")"
  WX=$X WY=$Y WW=$WIDTH WH=$HEIGHT
}

# window_visible: true while the tool box window is mapped.
window_visible() {
  xdotool search --onlyvisible --name '^viru$' >/dev/null 2>&1
}

# window_minimised: true while the window is minimised. Without a window
# manager Wine shows a minimised window as a small bar at the screen's edge.
window_minimised() {
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$WID" 2>/dev/null)"
  [ "${WIDTH:-0}x${HEIGHT:-0}" != "850x580" ]
}

# pixel <x> <y>: the screen colour at a client point, as RRGGBB.
pixel() {
  import -window root -crop "1x1+$((WX + $1))+$((WY + $2))" -depth 8 txt:- 2>/dev/null \
    | grep -o '#[0-9A-F]\{6\}' | head -n1 | tr -d '#'
}

# wait_pixel <x> <y> <RRGGBB> [tenths of a second]: true once the point shows the colour.
wait_pixel() {
  local n=0 limit=${4:-30} got
  while [ $n -lt "$limit" ]; do
    got=$(pixel "$1" "$2")
    [ "$got" = "$3" ] && return 0
    sleep 0.1
    n=$((n + 1))
  done
  LAST_PIXEL=$got
  return 1
}

# point <x> <y>: moves the pointer to a client point.
point() {
  xdotool mousemove "$((WX + $1))" "$((WY + $2))"
}

# focus_is <line>: the focused object as the caller's `probe focus` reports
# it, once it is <line> (5 s at most); echoes the last one seen.
focus_is() {
  local got n=0
  while [ $n -lt 25 ]; do
    got=$(probe focus | sed 's/^ *//')
    [ "$got" = "$1" ] && break
    sleep 0.2; n=$((n + 1))
  done
  echo "$got"
}

# focus_window: a click on an empty spot gives the window the keyboard.
focus_window() {
  point 20 545
  xdotool click 1
  sleep 0.2
}

# display_private [compositor]: starts an Xvfb of the test's own (and, with
# "compositor", xcompmgr on it), exports DISPLAY, and stops them on exit, so
# that the tool box found is the test's and no other test's window takes its
# clicks. On exit it also removes the test's $work, where there is one.
display_private() {
  local fdfile n=0
  fdfile=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fdfile" >/dev/null 2>&1 &
  DISPLAY_PIDS=($!)
  trap 'kill "${DISPLAY_PIDS[@]}" 2>/dev/null; wait "${DISPLAY_PIDS[@]}" 2>/dev/null; rm -rf "${work:-}"' EXIT
  while [ ! -s "$fdfile" ] && [ $n -lt 100 ]; do sleep 0.1; n=$((n + 1)); done
  export DISPLAY=:$(head -n1 "$fdfile")
  rm -f "$fdfile"
  n=0
  until xdpyinfo >/dev/null 2>&1 || [ $n -ge 100 ]; do sleep 0.1; n=$((n + 1)); done
  if [ "${1:-}" = compositor ]; then
    xcompmgr -n >/dev/null 2>&1 &
    DISPLAY_PIDS+=($!)
  fi
}

# scenario_in_releases <winver>...: runs the exported `scenario <winver>` in a
# throw-away prefix of each Windows release in turn; false when any failed.
scenario_in_releases() {
  local status=0 winver
  for winver in "$@"; do
    "$VIRU_SOURCE_DIR/scripts/lib/wine-variant" --winver "$winver" -- bash -c "scenario $winver" || status=1
  done
  return $status
}
