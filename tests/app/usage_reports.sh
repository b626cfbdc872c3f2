#!/usr/bin/env bash
# The usage reports of the real viru.exe against the real collector (see
# usage_reports_test.py), in a prefix of its own with a user id in its
# registry, so the reports show a registry value travelling through, and on a
# display of its own, so no other test's window takes the pointer's clicks.
set -uo pipefail

fdfile=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fdfile" >/dev/null 2>&1 &
XVFB_PID=$!
XCOMP_PID=
trap 'kill $XCOMP_PID $XVFB_PID 2>/dev/null; wait $XCOMP_PID $XVFB_PID 2>/dev/null; rm -f "$fdfile"' EXIT
n=0
while [ ! -s "$fdfile" ] && [ $n -lt 100 ]; do sleep 0.1; n=$((n + 1)); done
export DISPLAY=:$(head -n1 "$fdfile")
n=0
until xdpyinfo >/dev/null 2>&1 || [ $n -ge 100 ]; do sleep 0.1; n=$((n + 1)); done
xcompmgr -n >/dev/null 2>&1 &
XCOMP_PID=$!

export USAGE_REPORTS_USER_ID=usage-e2e-$$
"$VIRU_SOURCE_DIR/scripts/lib/wine-variant" --winver win10 \
  --reg 'HKCU\Software\Vantor' userid REG_SZ "$USAGE_REPORTS_USER_ID" \
  -- python3 "$VIRU_SOURCE_DIR/tests/app/usage_reports_test.py" "$@"
exit $?
