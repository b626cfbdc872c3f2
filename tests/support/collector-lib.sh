# The statistics collector for the shell drivers of the real program. Sourced.
# collector_start <program dir>: the statistics collector on a free loopback
# port, with a key made for this run, and the program's settings file.
collector_start() {
  local key
  key=$(head -c 16 /dev/urandom | od -An -tx1 | tr -d ' \n')
  printf '%s' "$key" >"$1/collector.key"
  python3 "$VIRU_SOURCE_DIR/tools/collector/collector.py" --host 127.0.0.1 --port 0 \
    --port-file "$1/collector.port" --key-file "$1/collector.key" --mask 0x5A --db "$1/reports.db" \
    >"$1/collector.log" 2>&1 &
  COLLECTOR_PID=$!
  local n=0
  while [ ! -s "$1/collector.port" ] && [ $n -lt 100 ]; do sleep 0.1; n=$((n + 1)); done
  printf '[report]\r\nurl=http://127.0.0.1:%s/u/v0\r\nmask=0x5A\r\nkey=%s\r\n' \
    "$(cat "$1/collector.port")" "$key" >"$1/data/report.ini"
}
collector_stop() { kill "$COLLECTOR_PID" 2>/dev/null; wait "$COLLECTOR_PID" 2>/dev/null; }
