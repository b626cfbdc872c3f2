#!/usr/bin/env bash
# The report queue with the real collector on 127.0.0.1 (see report_queue_test.py).
set -euo pipefail
exec python3 "$(dirname "$0")/report_queue_test.py" "$@"
