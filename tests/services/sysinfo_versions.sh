#!/usr/bin/env bash
# The system probes under the Windows releases Wine can pretend to be, each in
# a prefix of its own; and the clock fallback in two time zones. The prefix is
# 64-bit: the 32-bit build (a WOW64 process) must give the same answers.
set -uo pipefail
probe=$VIRU_BUILD_DIR/tests/services/sysinfo_probe.exe
variant=$VIRU_SOURCE_DIR/scripts/lib/wine-variant
failures=0

check() {  # check <label> <expected> <actual>
  if [ "$2" = "$3" ]; then echo "ok   $1: $3"; else echo "FAIL $1: expected '$2', got '$3'"; failures=$((failures + 1)); fi
}

run_probe() {  # run_probe <winver> [env...]
  local winver=$1; shift
  env "$@" "$variant" --winver "$winver" -- wine "$probe" </dev/null 2>/dev/null | tr -d '\r'
}

field() { sed -n "s/.*$1=\([-0-9]*\).*/\1/p"; }

# Release: expected class and the 64-bit report code.
while read -r winver class code; do
  out=$(run_probe "$winver")
  check "$winver class" "$class" "$(field class <<<"$out")"
  check "$winver code" "$code" "$(field code <<<"$out")"
  check "$winver bits" 2 "$(field bits <<<"$out")"
  check "$winver wow64" "$([ "${VIRU_TARGET_BITS:-64}" = 32 ] && echo 1 || echo 0)" "$(field wow64 <<<"$out")"
done <<'TABLE'
win7 8 6
win81 11 12
win10 12 14
win11 13 16
server2019 0 1
TABLE

# 2000-01-01 00:00 local standard time, in zones east and west of UTC. The
# zones are given in the one TZ form that both the Unix side and the C
# runtime read alike (a zone name there would leave the runtime at UTC).
check "fallback UTC+8" 946656000 "$(run_probe win10 TZ=CST-8 | field fallback)"
check "fallback UTC-5" 946702800 "$(run_probe win10 TZ=EST5 | field fallback)"

# The fallback for systems without the native version call reads the kernel
# image's file version: major and minor from its first double word, no build.
kernel_version() {
  # A 32-bit program reads the one in the 32-bit system directory.
  local dir
  for dir in system32 syswow64; do
    [ -d "$WINEPREFIX/drive_c/windows/$dir" ] &&
      cp "$VIRU_BUILD_DIR/tests/services/kernel_version_stub.exe" "$WINEPREFIX/drive_c/windows/$dir/ntoskrnl.exe"
  done
  WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-};ntoskrnl.exe=n" wine "$probe" --kernel </dev/null 2>/dev/null | tr -d '\r'
}
export probe
export -f kernel_version
check "kernel file version" "kernel=10.2.0" "$("$variant" --winver win10 -- bash -c kernel_version)"

exit $((failures > 0))
