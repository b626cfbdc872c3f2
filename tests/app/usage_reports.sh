#!/usr/bin/env bash
# The usage reports of the real viru.exe against the real collector (see
# usage_reports_test.py), in a prefix of its own with a user id in its
# registry, so the reports show a registry value travelling through, and on a
# display of its own, so no other test's window takes the pointer's clicks.
set -uo pipefail

source "$VIRU_SOURCE_DIR/tests/app/window-lib.sh"
display_private compositor

export USAGE_REPORTS_USER_ID=usage-e2e-$$
"$VIRU_SOURCE_DIR/scripts/lib/wine-variant" --winver win10 \
  --reg 'HKCU\Software\Vantor' userid REG_SZ "$USAGE_REPORTS_USER_ID" \
  -- python3 "$VIRU_SOURCE_DIR/tests/app/usage_reports_test.py" "$@"
exit $?
