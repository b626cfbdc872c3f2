#!/usr/bin/env bash
# Runs the process-level resource tests in prefixes of their own: once with
# the installed-fonts values the font cases write, once at 144 DPI (the DPI
# of a prefix is fixed when a process starts).
set -euo pipefail
exe=$VIRU_BUILD_DIR/tests/ui/resources/bkres_process_test.exe
variant=$VIRU_SOURCE_DIR/scripts/lib/wine-variant
export VIRU_PRIVATE_PREFIX=1
"$variant" -- wine "$exe" --gtest_filter='FontPoolRegistry.*:FontPool.*' | tr -d '\r'
VIRU_EXPECT_DPI=144 "$variant" --dpi 144 -- wine "$exe" \
  --gtest_filter='DpiConfig.*:*/DpiConfigDebug.*:ScaledPng.*:*/ScaledPngSearch.*:DpiPngPool.*:*/PngSkinScaled.*:PngSkinScaledMargins.*' | tr -d '\r'
