#!/usr/bin/env bash
# scripts/run on a machine with no display: it must open the tool box in a
# display of its own, print the screenshot path and the reports received,
# close the window without a window manager and return 0 within 30 s, and
# leave nothing in the build output. Runs in a prefix of its own.
set -uo pipefail
work=$(mktemp -d "${TMPDIR:-/tmp}/viru-runscript.XXXXXX")
prefix=$work/prefix
cleanup() { WINEPREFIX=$prefix wineserver -k >/dev/null 2>&1; rm -rf "$work"; }
trap cleanup EXIT
failures=0
check() {
  if [ "$2" = "$3" ]; then echo "ok   $1"; else echo "FAIL $1: expected '$2', got '$3'"; failures=$((failures + 1)); fi
}

# A copy of the test prefix that no wineserver runs for yet: scripts/run
# starts the server itself, after its own display, as on a fresh machine.
cp -a "$VIRU_BASE_PREFIX" "$prefix" 2>/dev/null || [ -f "$prefix/system.reg" ] || { echo "FAIL cannot copy the prefix"; exit 1; }
rm -f "$VIRU_BUILD_DIR/app/data/report.ini"
start=$(date +%s%N)
# The bound only makes a hanging run fail instead of holding the test run.
env -u DISPLAY TMPDIR="$work" VIRU_BUILD="$VIRU_BUILD_DIR" VIRU_PREFIX="$prefix" \
  timeout -k 5 60 "$VIRU_SOURCE_DIR/scripts/run" >"$work/out" 2>"$work/err" </dev/null
status=$?
elapsed=$(( ($(date +%s%N) - start) / 1000000 ))

check "exit code" 0 "$status"
check "returns within 30 s" yes "$([ "$elapsed" -lt 30000 ] && echo yes || echo "no (${elapsed} ms)")"
shot=$(tail -n1 "$work/out")
check "screenshot printed" yes "$([ -n "$shot" ] && [ -s "$shot" ] && echo yes || echo "no ('$shot')")"
check "screenshot size" "1280x1024" "$(identify -format '%wx%h' "$shot" 2>/dev/null)"
check "the opening report received" yes \
  "$(grep -q 'funcname *= 工具箱主界面' "$work/err" && grep -q 'reports received' "$work/err" && echo yes || echo no)"
check "no settings file in the build output" no "$([ -e "$VIRU_BUILD_DIR/app/data/report.ini" ] && echo yes || echo no)"
if [ $failures -gt 0 ]; then
  echo "--- scripts/run stderr:"; grep -v '^\[[0-9]*/[0-9]*\]' "$work/err" | tail -n 40
fi
exit $((failures > 0))
