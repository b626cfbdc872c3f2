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
for name in cleanmgr mstsc calc control chkdsk mmc; do
  cp "$recorder" "$appdir/$name.exe"
done

# These two are found in the system directory first; a 32-bit program sees
# the 32-bit one (syswow64) there.
sys32=$WINEPREFIX/drive_c/windows/system32
wow64=$WINEPREFIX/drive_c/windows/syswow64
for dir in "$sys32" "$wow64"; do
  [ -d "$dir" ] || continue
  cp "$recorder" "$dir/rundll32.exe"
  cp "$recorder" "$dir/control.exe"
done

# The malicious-software removal tool exists in the native system directory
# only: a 32-bit program finds it only with file-system redirection off.
cp "$recorder" "$sys32/mrt.exe"

# Management consoles open through their file association; the console file
# itself lives in the system directories, as on Windows.
for dir in "$sys32" "$wow64"; do
  [ -d "$dir" ] && : >"$dir/diskmgmt.msc"
done
mmc=$(winepath -w "$appdir/mmc.exe" 2>/dev/null)
# In both registry views, for 32-bit and 64-bit programs alike.
for view in /reg:64 /reg:32; do
  wine reg add 'HKCR\.msc' /ve /d mscfile /f $view >/dev/null 2>&1
  wine reg add 'HKCR\mscfile\shell\open\command' /ve /d "\"$mmc\" \"%1\"" /f $view >/dev/null 2>&1
done
