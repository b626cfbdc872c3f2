#!/usr/bin/env bash
# Every entry of the tool table starts its tool with the right file, parameters
# and show command: recorders stand in for the tools in a prefix of its own.
# The 32-bit build, a WOW64 process, finds mrt.exe only in the native system
# directory, so only with redirection off, and has it on again afterwards.
set -uo pipefail
source "$VIRU_SOURCE_DIR/tests/app/recorder-lib.sh"

inner() {
  set -uo pipefail
  recorders_install "$work"
  cp "$VIRU_BUILD_DIR/tests/app/tool_launch_probe.exe" "$work/"
  cd "$work"
  wine ./tool_launch_probe.exe 322 323 324 325 326 327 328 329 330 331 321 332 </dev/null 2>/dev/null \
    | tr -d '\r' >"$work/probe.out"
  recorders_wait 10
}

work=$(mktemp -d "${TMPDIR:-/tmp}/viru-launch.XXXXXX")
trap 'rm -rf "$work"' EXIT
export work
export -f inner recorders_install recorders_wait
"$VIRU_SOURCE_DIR/scripts/lib/wine-variant" --winver win10 -- bash -c inner

failures=0
check() { if [ "$2" = "$3" ]; then echo "ok   $1"; else echo "FAIL $1: expected '$2', got '$3'"; failures=$((failures + 1)); fi; }

# Which ids report a usage event, and that ids beside the table start nothing.
check "reporting" "322 reported|323 reported|324 reported|325 reported|326 unreported|327 unreported|328 reported|329 reported|330 reported|331 reported|321 none|332 none" \
  "$(grep -v '^redirected' "$work/probe.out" | paste -sd'|')"
check "redirection after the launches" "redirected $([ "${VIRU_TARGET_BITS:-64}" = 32 ] && echo 1 || echo 0)" \
  "$(grep '^redirected' "$work/probe.out")"
check "one launch per tile" 10 "$(wc -l <"$work/launches.log")"
recorders_check_table "$work/launches.log" || failures=$((failures + 1))
exit $((failures > 0))
