#!/usr/bin/env bash
# Every fuzz target for a few seconds on its seed corpus (scripts/fuzz runs
# them longer).
set -euo pipefail
exec "$VIRU_SOURCE_DIR/scripts/fuzz" "${FUZZ_SECONDS:-5}"
