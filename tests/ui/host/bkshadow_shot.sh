#!/usr/bin/env bash
# The drop shadow on screen: the shadow image's alpha around an 850 x 580
# window, following a move, gone while minimised, back after restore; the
# shadow's default painter; and a fully transparent shadow when the skin
# "img_shadow" is missing.
set -euo pipefail
exe=$VIRU_BUILD_DIR/tests/ui/host/bkshadow_shot.exe
source "$VIRU_SOURCE_DIR/tests/ui/host/shot-lib.sh"

# rgb <x> <y>: "R G B" of a screen pixel.
rgb() { rgb_of root "$1" "$2"; }
# white <x> <y>: the backdrop shows untouched.
white() { [ "$(rgb "$1" "$2")" = "255 255 255" ] || fail "$3: ($1,$2) is $(rgb "$1" "$2"), not white"; }
# shaded <x> <y>: clearly darkened by the shadow.
shaded() {
  local r g b; read -r r g b <<<"$(rgb "$1" "$2")"
  [ "${r:-255}" -lt 235 ] && [ "${g:-255}" -lt 240 ] || fail "$3: ($1,$2) is $r $g $b, not shaded"
}
owner_colour() { [ "$(rgb "$1" "$2")" = "40 90 200" ] || fail "$3: ($1,$2) is $(rgb "$1" "$2"), not the owner"; }

# wait_step <dir> <n>: waits for the program's step file; sets L T R B V SL ST SR SB.
wait_step() {
  local n=0
  while [ ! -f "$1/ready$2" ] && [ $n -lt 300 ]; do sleep 0.1; n=$((n + 1)); done
  [ -f "$1/ready$2" ] || { fail "step $2 never came"; return 1; }
  read -r L T R B V SL ST SR SB < <(tr -d "\r" < "$1/ready$2")
}

# The ring around an owner at L T R B: shaded just outside, white 12 pixels out.
check_ring() {
  local mx=$(((L + R) / 2)) my=$(((T + B) / 2))
  shaded $((L - 1)) "$my" "$1 left"; shaded $((R)) "$my" "$1 right"
  shaded "$mx" $((T - 1)) "$1 top"; shaded "$mx" $((B)) "$1 bottom"
  white $((L - 13)) "$my" "$1 beyond left"; white "$mx" $((B + 12)) "$1 beyond bottom"
  owner_colour "$mx" "$my" "$1 middle"; owner_colour $((L + 1)) "$my" "$1 owner edge"
}

run() {  # run <mode> <dir>
  mkdir -p "$2"
  wine "$exe" "$1" "$(winepath -w "$2")" </dev/null >/dev/null 2>&1 &
  PID=$!
}

# With the shadow image.
dir=$work/skin
run skin "$dir"
if wait_step "$dir" 1; then
  [ "$V" = 1 ] || fail "shadow not visible"
  [ $((SR - SL)) = 874 ] && [ $((SB - ST)) = 604 ] || fail "shadow is $((SR - SL)) x $((SB - ST))"
  [ "$SL" = $((L - 12)) ] && [ "$ST" = $((T - 12)) ] || fail "shadow at $SL,$ST for owner at $L,$T"
  check_ring shown
  OL=$L OT=$T OB=$B
  touch "$dir/go1"
fi
if wait_step "$dir" 2; then
  [ "$SL" = $((L - 12)) ] && [ "$ST" = $((T - 12)) ] || fail "moved shadow at $SL,$ST for owner at $L,$T"
  check_ring moved
  white $((OL - 1)) $(((OT + OB) / 2)) "old place"
  touch "$dir/go2"
fi
if wait_step "$dir" 3; then
  [ "$V" = 0 ] || fail "shadow visible while minimised"
  # The owner leaves the screen; neither it nor its shadow darkens the backdrop.
  white 299 400 "minimised"; white 350 249 "minimised"
  touch "$dir/go3"
fi
if wait_step "$dir" 4; then
  [ "$V" = 1 ] || fail "shadow not back after restore"
  [ "$SL" = $((L - 12)) ] && [ "$ST" = $((T - 12)) ] || fail "restored shadow at $SL,$ST for owner at $L,$T"
  check_ring restored
  touch "$dir/go4"
fi
wait "$PID" || fail "program exit $?"

# The shadow's own painter with a "dlg_shadow" skin: the same ring, an empty middle.
dir=$work/default
run default "$dir"
if wait_step "$dir" 1; then
  check_ring "default painter"
  for n in 1 2 3 4; do touch "$dir/go$n"; done
fi
wait "$PID" || fail "default painter program exit $?"

# Without "img_shadow": the shadow window is there but shows nothing.
dir=$work/noskin
run noskin "$dir"
if wait_step "$dir" 1; then
  [ "$V" = 1 ] || fail "no-skin shadow not visible"
  my=$(((T + B) / 2)); mx=$(((L + R) / 2))
  for x in $((L - 1)) $((L - 6)) $((L - 12)); do white "$x" "$my" "no skin"; done
  white "$mx" $((B)) "no skin"; white "$mx" $((T - 1)) "no skin"
  owner_colour "$mx" "$my" "no skin middle"
  for n in 1 2 3 4; do touch "$dir/go$n"; done
fi
wait "$PID" || true

[ "$failures" = 0 ] && echo "shadow screenshots: all checks passed"
exit $((failures > 0))
