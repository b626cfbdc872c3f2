# Helpers for the bkpreview tests. Sourced.
PREVIEW_EXE=$VIRU_BUILD_DIR/app/bkpreview.exe
FAILURES=0

# preview_work <name>: makes $work, the test's scratch directory, and removes
# it on exit.
preview_work() {
  work=$(mktemp -d "${TMPDIR:-/tmp}/$1.XXXXXX")
  trap 'rm -rf "$work"' EXIT
}

check() {
  if [ "$2" = "$3" ]; then echo "ok   $1"; else echo "FAIL $1: expected '$2', got '$3'"; FAILURES=$((FAILURES + 1)); fi
}

# png_pixel <file> <x> <y>: "RRGGBBAA" of one pixel of a PNG file.
png_pixel() {
  convert "$1" -depth 8 -crop "1x1+$2+$3" +repage txt:- 2>/dev/null \
    | grep -o '#[0-9A-F]\{8\}' | head -n1 | tr -d '#'
}

# png_size <file>: "WxH".
png_size() { identify -format '%wx%h' "$1" 2>/dev/null; }

# preview <dir> <args...>: runs a copy of bkpreview.exe from <dir> (so that
# files next to it are found) with the current directory <dir>; sets RC and
# ERR (its standard error).
preview() {
  local dir=$1; shift
  [ -f "$dir/bkpreview.exe" ] || cp "$PREVIEW_EXE" "$dir/"
  ( cd "$dir" && timeout 60 wine ./bkpreview.exe "$@" </dev/null >"$dir/stdout.txt" 2>"$dir/stderr.txt" )
  RC=$?
  ERR=$(tr -d '\r' <"$dir/stderr.txt")
}

# check_lines <label> <file> <expected line>...: each line of the file against
# the expected one in turn ("<label>: line N"), then their count.
check_lines() {
  local label=$1 file=$2 line n=0
  shift 2
  local expected=("$@")
  while IFS= read -r line; do
    check "$label: line $((n + 1))" "${expected[$n]:-}" "$line"
    n=$((n + 1))
  done <"$file"
  check "$label: line count" "${#expected[@]}" "$n"
}

# expect_refusals <dir>: reads lines "label|pattern|arguments" from standard
# input; each run of bkpreview with those arguments must exit 2 with one line
# on standard error holding the pattern, and write no out.png.
expect_refusals() {
  local dir=$1 label pattern args
  while IFS='|' read -r label pattern args; do
    rm -f "$dir/out.png"
    # shellcheck disable=SC2086
    preview "$dir" $args
    check "$label: exit code" 2 "$RC"
    check "$label: one line" 1 "$(printf '%s\n' "$ERR" | grep -c .)"
    case $ERR in *$pattern*) echo "ok   $label: says '$pattern'" ;;
      *) echo "FAIL $label: '$ERR' lacks '$pattern'"; FAILURES=$((FAILURES + 1)) ;; esac
    check "$label: no image" no "$([ -e "$dir/out.png" ] && echo yes || echo no)"
  done
}

# private_display: screenshots and pointer input must see only the test's own
# windows: starts an Xvfb of its own with a compositor, waits (10 s at most)
# until it answers and exports DISPLAY; DISPLAY_PIDS lists what to kill.
private_display() {
  local fdfile n=0
  fdfile=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fdfile" >/dev/null 2>&1 &
  DISPLAY_PIDS=$!
  while [ ! -s "$fdfile" ] && [ $n -lt 100 ]; do sleep 0.1; n=$((n + 1)); done
  export DISPLAY=:$(head -n1 "$fdfile"); rm -f "$fdfile"
  n=0; until xdpyinfo >/dev/null 2>&1 || [ $n -ge 100 ]; do sleep 0.1; n=$((n + 1)); done
  xcompmgr -n >/dev/null 2>&1 &
  DISPLAY_PIDS="$! $DISPLAY_PIDS"
}

# run_window_scenario <label>: runs the exported function `scenario` in a
# throw-away Windows 10 prefix on a private display, removes $work afterwards,
# and exits with its status (saying so when every check passed).
run_window_scenario() {
  private_display
  # shellcheck disable=SC2086
  trap 'kill $DISPLAY_PIDS 2>/dev/null; wait $DISPLAY_PIDS 2>/dev/null; rm -rf "$work"' EXIT
  "$VIRU_SOURCE_DIR/scripts/lib/wine-variant" --winver win10 -- bash -c scenario
  local status=$?
  [ "$status" = 0 ] && echo "$1: all checks passed"
  exit $status
}
