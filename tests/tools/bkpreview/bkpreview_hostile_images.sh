#!/usr/bin/env bash
# bkpreview with image files that name huge pictures (see
# bkpreview_hostile_images.py).
set -uo pipefail
python3 "$VIRU_SOURCE_DIR/tests/tools/bkpreview/bkpreview_hostile_images.py" "$@"
