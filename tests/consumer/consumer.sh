#!/usr/bin/env bash
# A program of another project (project/) built on the framework both ways a
# developer takes it, with this build's toolchain and dependencies: with the
# framework's source tree as a subdirectory, and against the package that
# `cmake --install` puts into a prefix. Each program runs under Wine and must
# report what it checked (exit code 0).
set -uo pipefail
work=$(mktemp -d "${TMPDIR:-/tmp}/viru-consumer.XXXXXX")
trap 'rm -rf "$work"' EXIT

failures=0
check() {
  if [ "$2" = "$3" ]; then echo "ok   $1"; else echo "FAIL $1: expected '$2', got '$3'"; failures=$((failures + 1)); fi
}
cache_value() { sed -n "s/^$1:[A-Z]*=//p" "$VIRU_BUILD_DIR/CMakeCache.txt"; }
toolchain=$(cache_value CMAKE_TOOLCHAIN_FILE)
sysroot=$(cache_value VIRU_SYSROOT)
project=$VIRU_SOURCE_DIR/tests/consumer/project
expected='consumer: 240x120 checked=1 disabled=1 unchecked=1 typed=1 pixel=3366CC'

# build_and_run <label> <build dir> <cmake arguments...>
build_and_run() {
  local label=$1 dir=$2
  shift 2
  if ! cmake -S "$project" -B "$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DVIRU_SYSROOT="$sysroot" \
      -DCMAKE_BUILD_TYPE=Release "$@" >"$dir.log" 2>&1 \
      || ! cmake --build "$dir" -- -j"$(nproc)" >>"$dir.log" 2>&1; then
    tail -n 30 "$dir.log"
    check "$label: builds" built failed
    return
  fi
  check "$label: builds" built built
  local out
  out=$(cd "$dir" && timeout 60 wine ./consumer.exe </dev/null 2>/dev/null | tr -d '\r')
  local status=$?
  echo "$out"
  check "$label: runs" 0 "$status"
  check "$label: what it saw" "$expected" "${out% os=*}"
}

build_and_run subproject "$work/sub" -DBKWIN_SOURCE_DIR="$VIRU_SOURCE_DIR"

if cmake --install "$VIRU_BUILD_DIR" --prefix "$work/prefix" >"$work/install.log" 2>&1; then
  check "install" installed installed
  for file in include/bkwin/ui/host/bkdialogview.h include/bkwin/base/bkhandle.h include/bkwin/services/sysinfo.h \
      include/bkwin/ui/elements/bkelementtags.h include/bkwin/ui/elements/value/bkvaluectrl.h \
      lib/libbkwin.a lib/libbkwin_base.a lib/libbkwin_services.a lib/cmake/BkWin/BkWinConfig.cmake \
      lib/cmake/BkWin/FindTinyXML.cmake; do
    check "installed $file" yes "$([ -f "$work/prefix/$file" ] && echo yes || echo no)"
  done
  # The dependency stays where it is installed: no copy of TinyXML.
  check "no TinyXML in the package" "" "$(find "$work/prefix" -iname '*tinyxml*' ! -name FindTinyXML.cmake)"
  # A cross build finds packages only under its root paths: the consumer
  # names the package's folder.
  build_and_run package "$work/pkg" -DBkWin_DIR="$work/prefix/lib/cmake/BkWin"
else
  cat "$work/install.log"
  check "install" installed failed
fi

[ "$failures" -eq 0 ]
