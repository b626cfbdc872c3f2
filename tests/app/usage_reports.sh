#!/usr/bin/env bash
# The usage reports of the real viru.exe against the real collector, in a
# prefix of its own (see usage_reports_test.py). The prefix gets a user id so
# the reports show a registry value travelling through.
set -euo pipefail
export USAGE_REPORTS_USER_ID=usage-e2e-$$
exec "$VIRU_SOURCE_DIR/scripts/lib/wine-variant" --winver win10 \
  --reg 'HKCU\Software\Vantor' userid REG_SZ "$USAGE_REPORTS_USER_ID" \
  -- python3 "$(dirname "$0")/usage_reports_test.py" "$@"
