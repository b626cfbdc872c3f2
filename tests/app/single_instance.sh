#!/usr/bin/env bash
# The single-instance rule across real processes, in a prefix of its own.
set -euo pipefail
exec "$VIRU_SOURCE_DIR/scripts/lib/wine-variant" -- \
  "$VIRU_SOURCE_DIR/scripts/lib/wine-exec" "$VIRU_BUILD_DIR/tests/app/single_instance_test.exe"
