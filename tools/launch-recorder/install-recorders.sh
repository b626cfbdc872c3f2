#!/usr/bin/env bash
# Installs the launch recorder under the names of the system tools the tool
# box starts, so that a test can see each launch in the log:
#   install-recorders.sh <launch-recorder.exe> <program dir>
# Run it inside a throw-away prefix (scripts/lib/wine-variant): it replaces
# two files of the prefix's system directory. The program under test must then
# run with WINEDLLOVERRIDES containing "rundll32.exe,control.exe=n", so that
# Wine loads those files instead of its builtins; the recorders log to
# %VIRU_LAUNCH_LOG% (else <program dir>/launches.log).
set -euo pipefail
recorder=$1
appdir=$2
: "${WINEPREFIX:?WINEPREFIX must name the throw-away prefix}"
if [ -n "${VIRU_BASE_PREFIX:-}" ] && [ "$(realpath "$WINEPREFIX")" = "$(realpath "$VIRU_BASE_PREFIX")" ]; then
  echo "install-recorders: refusing to change the shared test prefix" >&2
  exit 2
fi

# The shell and the command interpreter look in the program's directory (and
# the current one) before the system directory for these names.
for name in cleanmgr mstsc calc control mrt chkdsk mmc; do
  cp "$recorder" "$appdir/$name.exe"
done

# These two are found in the system directory first.
sys32=$WINEPREFIX/drive_c/windows/system32
cp "$recorder" "$sys32/rundll32.exe"
cp "$recorder" "$sys32/control.exe"

# Management consoles open through their file association; the console file
# itself lives in the system directory, as on Windows.
: >"$sys32/diskmgmt.msc"
mmc=$(winepath -w "$appdir/mmc.exe" 2>/dev/null)
wine reg add 'HKCR\.msc' /ve /d mscfile /f >/dev/null 2>&1
wine reg add 'HKCR\mscfile\shell\open\command' /ve /d "\"$mmc\" \"%1\"" /f >/dev/null 2>&1
