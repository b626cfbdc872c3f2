#!/usr/bin/env bash
# The statistics service's storage (see collector_storage_test.py).
set -euo pipefail
exec python3 "$(dirname "$0")/collector_storage_test.py" "$@"
