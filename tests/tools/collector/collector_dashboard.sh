#!/usr/bin/env bash
# The statistics service's dashboard, figures and export (see
# collector_dashboard_test.py); the page's screenshot is left in the working
# directory, the test's output folder.
set -euo pipefail
exec python3 "$(dirname "$0")/collector_dashboard_test.py" "$@"
