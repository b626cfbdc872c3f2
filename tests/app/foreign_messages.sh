#!/usr/bin/env bash
# The real viru.exe while another program posts it a WM_NOTIFY whose record
# address means nothing here, posts it WM_DESTROY and WM_NCDESTROY (its
# window is not being destroyed) and rewrites its window's GWLP_USERDATA: the
# tool box keeps answering the pointer and exits with code 0 when closed.
# Then a WM_CLOSE sent (not posted) from another program: the process ends
# and frees its single-instance mutex, so the next start shows a window. In a
# prefix and on a display of its own, so no other program's instance or
# window stands in for it.
set -uo pipefail
source "$VIRU_SOURCE_DIR/tests/app/window-lib.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/viru-foreign.XXXXXX")
export work

scenario() {
  local failures=0 sender=$VIRU_BUILD_DIR/tests/ui/host/foreign_sender.exe pid
  check() {  # check <what> <expected> <actual>
    if [ "$2" = "$3" ]; then echo "ok   $1"; else echo "FAIL $1: expected '$2', got '$3'"; failures=$((failures + 1)); fi
  }
  cp -r "$VIRU_BUILD_DIR/app/." "$work/"
  wine "$work/viru.exe" </dev/null >/dev/null 2>&1 &
  pid=$!
  window_find || { echo "FAIL no tool box window"; return 1; }
  window_geometry
  # WM_NOTIFY (0x4E) posted with a record at address 0x10, then the window long.
  timeout 20 wine "$sender" viru 4e 0 10 post </dev/null >/dev/null 2>&1
  check "posted WM_NOTIFY delivered" 0 $?
  timeout 20 wine "$sender" viru userdata 10 </dev/null >/dev/null 2>&1
  check "GWLP_USERDATA rewritten" 0 $?
  timeout 20 wine "$sender" viru 2 0 0 post </dev/null >/dev/null 2>&1
  check "posted WM_DESTROY delivered" 0 $?
  timeout 20 wine "$sender" viru 82 0 0 post </dev/null >/dev/null 2>&1
  check "posted WM_NCDESTROY delivered" 0 $?
  # Tile 323 (磁盘清理) still turns to its hover colour under the pointer.
  point 420 120
  if wait_pixel 420 120 E3EBF4 50; then echo "ok   the tile still follows the pointer"
  else echo "FAIL the tile does not follow the pointer (now $(pixel 420 120))"; failures=$((failures + 1)); fi
  timeout 20 wine "$VIRU_BUILD_DIR/tools/close-window/close-window.exe" viru </dev/null >/dev/null 2>&1
  expect_exit $pid "exit code" 150 \
    || { echo "FAIL the program did not end after the close request"; failures=$((failures + 1)); }

  # WM_CLOSE sent from another program runs inside the tool box's GetMessage.
  wine "$work/viru.exe" </dev/null >/dev/null 2>&1 &
  pid=$!
  window_find || { echo "FAIL no tool box window for the sent close"; kill $pid; return 1; }
  timeout 20 wine "$sender" viru 10 0 0 </dev/null >/dev/null 2>&1
  check "sent WM_CLOSE answered" 0 $?
  if expect_exit $pid "exit code after a sent WM_CLOSE"; then
    echo "     ended $((WAITED * 100)) ms after the sent WM_CLOSE (to 100 ms)"
  else
    echo "FAIL the program did not end after a sent WM_CLOSE"; failures=$((failures + 1))
  fi
  # The mutex is free: the next start is the first instance and shows its window.
  wine "$work/viru.exe" </dev/null >/dev/null 2>&1 &
  pid=$!
  if window_find; then echo "ok   the next start shows its window"
  else echo "FAIL the next start shows no window (the mutex is still held)"; failures=$((failures + 1)); fi
  timeout 20 wine "$VIRU_BUILD_DIR/tools/close-window/close-window.exe" viru </dev/null >/dev/null 2>&1
  wait_gone $pid 150
  kill $pid 2>/dev/null; wait $pid 2>/dev/null
  return $((failures > 0))
}
export -f scenario wait_gone expect_exit window_named window_find window_geometry pixel wait_pixel point

display_private
"$VIRU_SOURCE_DIR/scripts/lib/wine-variant" -- bash -c scenario
