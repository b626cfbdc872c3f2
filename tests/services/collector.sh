#!/usr/bin/env bash
# The statistics collector's checks (see collector_test.py).
set -euo pipefail
exec python3 "$(dirname "$0")/collector_test.py" "$@"
