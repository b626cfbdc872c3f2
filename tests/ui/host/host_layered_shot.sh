#!/usr/bin/env bash
# A layered host on screen shows what the document draws with GDI (colour
# fills, text) exactly as a plain host does, and lets the backdrop through
# where the document draws nothing.
set -euo pipefail
exe=$VIRU_BUILD_DIR/tests/ui/host/host_layered_shot.exe
source "$VIRU_SOURCE_DIR/tests/ui/host/shot-lib.sh"

wine "$exe" "$(winepath -w "$work")" </dev/null >/dev/null 2>&1 &
pid=$!
n=0
while [ ! -f "$work/ready" ] && [ $n -lt 300 ]; do sleep 0.1; n=$((n + 1)); done
if [ ! -f "$work/ready" ]; then
  touch "$work/go"; wait "$pid" || true
  echo "FAIL: the program never showed its windows"; exit 1
fi
read -r PX PY LX LY < <(tr -d '\r' < "$work/ready")
import -window root "$work/shot.png"
touch "$work/go"
wait "$pid" || fail "program exit $?"

# rgb <x> <y>: "R G B" of a screenshot pixel.
rgb() { rgb_of "$work/shot.png" "$1" "$2"; }
expect() {  # expect <x> <y> <"R G B"> <what>
  local got; got=$(rgb "$1" "$2")
  [ "$got" = "$3" ] || fail "$4: ($1,$2) is $got, not $3"
}
crop() {  # crop <x> <y> <file>: the text strip of a window at x, y
  convert "$work/shot.png" -crop "272x42+$(($1 + 4))+$(($2 + 94))" +repage "$3"
}

expect $((PX + 75)) $((PY + 40)) "40 90 200" "plain fill"
expect $((LX + 75)) $((LY + 40)) "40 90 200" "layered fill"
expect $((LX + 140)) $((LY + 120)) "255 255 0" "layered fill behind the text"
# Nothing is drawn there: the plain window shows its black bitmap, the layered one the backdrop.
expect $((PX + 250)) $((PY + 170)) "0 0 0" "plain empty corner"
expect $((LX + 250)) $((LY + 170)) "255 255 255" "layered empty corner"

crop "$PX" "$PY" "$work/plain.png"
crop "$LX" "$LY" "$work/layered.png"
colours=$(convert "$work/plain.png" -format '%k' info:)
[ "$colours" -gt 1 ] || fail "the plain window shows no text ($colours colour)"
differing=$(compare -metric AE "$work/plain.png" "$work/layered.png" null: 2>&1 || true)
[ "$differing" = 0 ] || fail "the text differs in $differing pixels between the plain and the layered window"

[ "$failures" = 0 ] && echo "layered host screenshot: all checks passed"
exit $((failures > 0))
