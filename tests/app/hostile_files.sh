#!/usr/bin/env bash
# The real viru.exe with hostile files in its directory (see
# hostile_files_test.py), on a display of its own.
set -uo pipefail
source "$VIRU_SOURCE_DIR/tests/app/window-lib.sh"
display_private
python3 "$VIRU_SOURCE_DIR/tests/app/hostile_files_test.py" "$@"
