#!/usr/bin/env bash
# The real viru.exe with hostile files in its directory (see
# hostile_files_test.py), on a display of its own so that the window found is
# this test's.
set -uo pipefail

fdfile=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fdfile" >/dev/null 2>&1 &
XVFB_PID=$!
trap 'kill $XVFB_PID 2>/dev/null; wait $XVFB_PID 2>/dev/null; rm -f "$fdfile"' EXIT
n=0
while [ ! -s "$fdfile" ] && [ $n -lt 100 ]; do sleep 0.1; n=$((n + 1)); done
export DISPLAY=:$(head -n1 "$fdfile")
n=0
until xdpyinfo >/dev/null 2>&1 || [ $n -ge 100 ]; do sleep 0.1; n=$((n + 1)); done

python3 "$VIRU_SOURCE_DIR/tests/app/hostile_files_test.py" "$@"
exit $?
