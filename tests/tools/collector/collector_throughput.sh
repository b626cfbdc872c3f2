#!/usr/bin/env bash
# The throughput script runs to its end on both databases and stores what it
# sends (a check that it works, not of its figures: those are printed by
# tools/collector/throughput.py alone).
set -euo pipefail
exec python3 "$(dirname "$0")/collector_throughput_test.py" "$@"
