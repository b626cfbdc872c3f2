# Helpers for the tests that drive the example programs. Sourced, and
# exported to the scenario that runs in a prefix of its own.
source "$VIRU_SOURCE_DIR/tests/app/window-lib.sh"

# The scenario's scratch directory; display_private removes it on exit.
work=$(mktemp -d "${TMPDIR:-/tmp}/viru-example.XXXXXX")
export work

check() {
  if [ "$2" = "$3" ]; then echo "ok   $1"; else echo "FAIL $1: expected '$2', got '$3'"; failures=$((failures + 1)); fi
}
probe() { timeout 20 wine ./accessibility_probe.exe "$@" </dev/null 2>/dev/null | tr -d '\r'; }
# states <role and name>: the bracketed states of that object in the tree.
states() { probe tree | grep -o "$1 \\[[^]]*\\]" | head -n1; }
click() { point "$1" "$2"; xdotool click 1; }
# start_program <exe> <title>: starts it, waits (10 s at most) for its
# window and its geometry; sets PID, WID, WX, WY, WW, WH.
start_program() {
  wine "./$1" </dev/null >/dev/null 2>&1 &
  PID=$!
  find_named "^$2\$"
}
# wait_exit <label>: the program ends by itself (10 s at most) with code 0.
wait_exit() {
  expect_exit "$PID" "$1: exit code" || check "$1: the program ends" ended running
}
export -f check probe states click start_program wait_exit window_named find_named wait_gone expect_exit \
  window_geometry pixel wait_pixel point
