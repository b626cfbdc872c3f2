#!/usr/bin/env bash
# viru-setup.exe under Wine, in a prefix of its own: silent installs per
# machine and per user (with report settings given on the command line), the
# shortcut, the uninstall entry and the file versions, the installed program
# opening the tool box, silent uninstalls leaving the prefix as they found it
# (but a file the user added); report settings named as callers name them
# (relative, quoted) installed, and every name that is not a readable file
# refused before anything is written; /D= honoured in either mode.
set -uo pipefail
source "$VIRU_SOURCE_DIR/tests/app/window-lib.sh"
setup=$VIRU_BUILD_DIR/installer/viru-setup.exe
probe=$VIRU_BUILD_DIR/tests/installer/install_probe.exe
closer=$VIRU_BUILD_DIR/tools/close-window/close-window.exe
# Wine's menu builder would copy each shortcut into the desktop menus of this
# machine's own home directory.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=};winemenubuilder.exe=d"
if [ "$VIRU_TARGET_BITS" = 64 ]; then
  machine_dir='C:\Program Files\viru' view=/reg:64
else
  machine_dir='C:\Program Files (x86)\viru' view=/reg:32
fi
uninstall_key='Software\Microsoft\Windows\CurrentVersion\Uninstall\viru'

failures=0
check() { if [ "$2" = "$3" ]; then echo "ok   $1: $3"; else echo "FAIL $1: expected '$2', got '$3'"; failures=$((failures + 1)); fi; }

# The registry and the files of drive C:, written once the wineserver has
# saved the registry. Left out: key times, the temporary folders, the date
# Wine gives its display driver at every start, the user's programs folder
# (a shell folder that per-user installs share, so it stays, as on Windows)
# and the removal at restart of the uninstaller's temporary copy of itself
# (how every NSIS uninstaller goes, on Windows too).
snapshot() {
  wineserver -k >/dev/null 2>&1; wineserver -w
  { (cd "$WINEPREFIX/drive_c" && find . -path ./windows/temp -prune -o -ipath './users/*/temp' -prune \
       -o -ipath './users/*/AppData/Local/Programs' -prune -o -print | LC_ALL=C sort)
    sed -e '/^\[/s/\] [0-9]*$/]/' -e '/^#time=/d' -e '/^"DriverDate\(Data\)\{0,1\}"=/d' \
      -e '/^"PendingFileRenameOperations"=.*\\\\Temp\\\\~nsu[^"]*\\\\Un\.exe/d' \
      "$WINEPREFIX/system.reg" "$WINEPREFIX/user.reg"
  } >"$1"
  wineserver -p >/dev/null 2>&1; wine cmd /c exit </dev/null >/dev/null 2>&1
}

same_as() {  # same_as <label> <snapshot before>
  local now; now=$(mktemp)
  snapshot "$now"
  if diff -u "$2" "$now" >"$now.diff"; then echo "ok   $1: nothing left behind"
  else echo "FAIL $1: the prefix differs:"; head -n 40 "$now.diff"; failures=$((failures + 1)); fi
  rm -f "$now" "$now.diff"
}

regval() {  # regval <root> <name> [view]: the value's data, empty when missing
  wine reg query "$1\\$uninstall_key" /v "$2" ${3:-} </dev/null 2>/dev/null | tr -d '\r' |
    sed -n "s/^ *$2 *REG_[A-Z_]* *//p"
}

# wait_uninstalled <root> [view]: the uninstaller runs from a copy of itself
# in the temporary folder and returns at once; wait (30 s at most) for it to
# remove the entry.
wait_uninstalled() {
  local n=0
  while wine reg query "$1\\$uninstall_key" ${2:-} </dev/null >/dev/null 2>&1 && [ $n -lt 300 ]; do sleep 0.1; n=$((n + 1)); done
}

unix_path() { winepath -u "$1" 2>/dev/null; }

# quiet_uninstall <root> [view]: runs the quiet uninstall command as
# registered, as "Apps and features" would, and waits for it to finish.
quiet_uninstall() {
  local quiet uninstaller args; quiet=$(regval "$1" QuietUninstallString "${2:-}")
  uninstaller=${quiet#\"}; uninstaller=${uninstaller%%\"*}; args=${quiet#\"*\" }
  # shellcheck disable=SC2086 # the registered arguments, word by word
  wine "$uninstaller" $args </dev/null >/dev/null 2>&1
  wait_uninstalled "$@"
}

# check_entry <label> <root> <install dir> <uninstall mode> [view]
check_entry() {
  local label=$1 root=$2 dir=$3 mode=$4 v=${5:-}
  check "$label DisplayName" viru "$(regval "$root" DisplayName "$v")"
  check "$label DisplayVersion" "$VIRU_VERSION" "$(regval "$root" DisplayVersion "$v")"
  check "$label Publisher" "$VIRU_PUBLISHER" "$(regval "$root" Publisher "$v")"
  check "$label DisplayIcon" "$dir\\viru.exe,0" "$(regval "$root" DisplayIcon "$v")"
  check "$label InstallLocation" "$dir" "$(regval "$root" InstallLocation "$v")"
  check "$label UninstallString" "\"$dir\\uninstall.exe\" $mode" "$(regval "$root" UninstallString "$v")"
  check "$label QuietUninstallString" "\"$dir\\uninstall.exe\" $mode /S" "$(regval "$root" QuietUninstallString "$v")"
  # The size in KiB of what was installed, within a few KiB of the files' sum.
  local size want
  size=$(( $(regval "$root" EstimatedSize "$v") ))
  want=$(( $(find "$(unix_path "$dir")" -type f -exec cat {} + 2>/dev/null | wc -c) / 1024 ))
  if [ "$size" -ge $((want - 8)) ] && [ "$size" -le $((want + 8)) ]; then echo "ok   $label EstimatedSize: $size KiB"
  else echo "FAIL $label EstimatedSize: $size KiB, files hold $want KiB"; failures=$((failures + 1)); fi
}

check_shortcut() {  # check_shortcut <label> <.lnk unix path> <install dir>
  if [ -f "$2" ]; then
    check "$1 shortcut" "$3\\viru.exe||$3\\viru.exe|0" "$(wine "$probe" --link "$(winepath -w "$2")" </dev/null 2>/dev/null | tr -d '\r')"
  else
    echo "FAIL $1 shortcut: no $2"; failures=$((failures + 1))
  fi
}

# check_refused <label> <reason> <argument> [nosnapshot]: a silent install
# with that argument ends with exit code 2, gives the reason on its standard
# error and (unless told otherwise) leaves the prefix as it was ($base).
check_refused() {
  local err; err=$(mktemp)
  wine "$setup" /S "$3" </dev/null >/dev/null 2>"$err"
  check "$1: exit code" 2 $?
  check "$1: message" "$2" "$(tr -d '\r' <"$err" | grep -o "^viru-setup: .*$2" | grep -o "$2")"
  rm -f "$err"
  [ "${4:-}" = nosnapshot ] || same_as "$1" "$base"
}

inner() {
  failures=0
  local base; base=$(mktemp)
  snapshot "$base"
  local programs_all="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs"

  # Per machine, the default of an administrator.
  wine "$setup" /S </dev/null >/dev/null 2>&1
  check "per machine: exit code" 0 $?
  local dir=$machine_dir udir; udir=$(unix_path "$dir")
  check "per machine: files" "data uninstall.exe viru.exe" "$(cd "$udir" 2>/dev/null && echo *)"
  check "per machine: scaling settings" "$(cat "$VIRU_SOURCE_DIR/app/data/dpiconfig.ini")" "$(cat "$udir/data/dpiconfig.ini" 2>/dev/null)"
  check "per machine: artwork of each scale" "$(cd "$VIRU_SOURCE_DIR/app/data/dpiimg" && find . -type f | sort)" \
    "$(cd "$udir/data/dpiimg" 2>/dev/null && find . -type f | sort)"
  check_entry "per machine" HKLM "$dir" /AllUsers "$view"
  check "per machine: no per-user entry" "" "$(regval HKCU DisplayName)"
  check_shortcut "per machine" "$programs_all/viru.lnk" "$dir"
  check "installed viru.exe version" "$VIRU_VERSION.0|$VIRU_VERSION|$VIRU_VERSION" \
    "$(wine "$probe" --version "$dir\\viru.exe" </dev/null 2>/dev/null | tr -d '\r')"
  check "installer version" "$VIRU_VERSION.0|$VIRU_VERSION|$VIRU_VERSION" \
    "$(wine "$probe" --version "$(winepath -w "$setup")" </dev/null 2>/dev/null | tr -d '\r')"

  # The installed program opens the tool box, and closes.
  wine "$dir\\viru.exe" </dev/null >/dev/null 2>&1 &
  local pid=$!
  if window_find; then echo "ok   installed viru.exe opens the tool box"
  else echo "FAIL installed viru.exe: no tool box window"; failures=$((failures + 1)); fi
  wine "$closer" viru </dev/null >/dev/null 2>&1
  local n=0
  while kill -0 $pid 2>/dev/null && [ $n -lt 100 ]; do sleep 0.1; n=$((n + 1)); done
  kill $pid 2>/dev/null; wait $pid 2>/dev/null

  wine "$dir\\uninstall.exe" /AllUsers /S </dev/null >/dev/null 2>&1
  wait_uninstalled HKLM "$view"
  same_as "per machine uninstall" "$base"

  # Per user, with report settings; a file the user adds stays with its folder.
  local ini; ini=$(mktemp --suffix=.ini)
  printf '[report]\nurl=http://127.0.0.1:9/u/v0\nmask=0x5A\nkey=0123456789abcdef0123456789abcdef\n' >"$ini"
  wine "$setup" /S /CurrentUser "/REPORTINI=$(winepath -w "$ini")" </dev/null >/dev/null 2>&1
  check "per user: exit code" 0 $?
  dir=$(regval HKCU InstallLocation); udir=$(unix_path "$dir")
  check "per user: in the user's programs folder" 1 "$([[ "$dir" == 'C:\users\'*'\AppData\Local\Programs\viru' ]] && echo 1 || echo "$dir")"
  check "per user: files" "data uninstall.exe viru.exe" "$(cd "$udir" 2>/dev/null && echo *)"
  check "per user: report settings" "$(cat "$ini")" "$(cat "$udir/data/report.ini" 2>/dev/null)"
  check_entry "per user" HKCU "$dir" /CurrentUser
  check "per user: no per-machine entry" "" "$(regval HKLM DisplayName "$view")"
  local appdata localappdata
  appdata=$(wine cmd /c echo %APPDATA% </dev/null 2>/dev/null | tr -d '\r')
  localappdata=$(wine cmd /c echo %LOCALAPPDATA% </dev/null 2>/dev/null | tr -d '\r')
  check_shortcut "per user" "$(unix_path "$appdata")/Microsoft/Windows/Start Menu/Programs/viru.lnk" "$dir"
  echo mine >"$udir/notes.txt"
  quiet_uninstall HKCU
  check "per user uninstall: the user's file stays" "notes.txt" "$(cd "$udir" 2>/dev/null && echo *)"
  rm -rf "$udir"
  same_as "per user uninstall" "$base"

  # Report settings named as callers name them, from the folder the
  # installer is started in: each command line exactly as typed, through a
  # batch file.
  local work wwork label cwd line
  work=$(mktemp -d); wwork=$(winepath -w "$work")
  mkdir -p "$work/cfg/sub" "$work/sp ace" "$work/folder.ini"
  cp "$ini" "$work/cfg/report.ini"; cp "$ini" "$work/sp ace/r e.ini"
  while IFS='|' read -r label cwd line; do
    printf '@cd /d "%s\\%s"\r\n@"%s" /S /CurrentUser %s\r\n@exit /b %%errorlevel%%\r\n' \
      "$wwork" "$cwd" "$(winepath -w "$setup")" "$line" >"$work/run.bat"
    wine cmd /c "$wwork\\run.bat" </dev/null >/dev/null 2>&1
    check "$label: exit code" 0 $?
    dir=$(regval HKCU InstallLocation); udir=$(unix_path "$dir")
    check "$label: report settings" "$(cat "$ini")" "$(cat "$udir/data/report.ini" 2>/dev/null)"
    quiet_uninstall HKCU
    [ -n "$udir" ] && rm -rf "$udir"
    same_as "$label: uninstall" "$base"
  done <<EOF
relative report settings|cfg|/REPORTINI=report.ini
relative report settings upwards|cfg\sub|/REPORTINI=..\report.ini
report settings option quoted whole|.|"/REPORTINI=$wwork\sp ace\r e.ini"
report settings path quoted|.|/REPORTINI="$wwork\sp ace\r e.ini"
report settings path with spaces unquoted|.|/REPORTINI=$wwork\sp ace\r e.ini
EOF

  # Names that are not a readable file: exit code 2, the reason on the
  # standard error (the install is silent), nothing installed.
  local want
  while IFS='|' read -r label cwd line want; do
    cd "$work/$cwd" && check_refused "$label" "$want" "$line"
    cd - >/dev/null || return 1
  done <<EOF
missing report settings|cfg|/REPORTINI=C:\no\such\report.ini|does not exist
missing relative report settings|cfg/sub|/REPORTINI=report.ini|does not exist
report settings named empty|cfg|/REPORTINI=|names no file
report settings NUL|cfg|/REPORTINI=NUL|is a device
report settings CON|cfg|/REPORTINI=CON|is a device
report settings a device in a folder|cfg|/REPORTINI=$wwork\cfg\nul.ini|is a device
report settings a folder|cfg|/REPORTINI=$wwork\folder.ini|is a folder
report settings the current folder|cfg|/REPORTINI=.|is a folder
report settings a wildcard|cfg|/REPORTINI=$wwork\cfg\*.ini|is a pattern
report settings a single-letter wildcard|cfg|/REPORTINI=report.in?|is a pattern
EOF
  # A file that another program keeps to itself cannot be read.
  touch "$work/holding"
  wine "$probe" --hold "$wwork\\cfg\\report.ini" "$wwork\\holding" </dev/null >"$work/held" 2>/dev/null &
  local holder=$! n=0
  until grep -q held "$work/held" 2>/dev/null || [ $n -ge 100 ]; do sleep 0.1; n=$((n + 1)); done
  check_refused "report settings held by another program" "cannot be read" "/REPORTINI=$wwork\\cfg\\report.ini" nosnapshot
  rm -f "$work/holding"; wait $holder
  same_as "report settings held by another program" "$base"
  rm -rf "$work"

  # /D= (last, unquoted, with its spaces as they stand) in either mode.
  local chosen='C:\Chosen dir\viru' mode root v
  for mode in /CurrentUser /AllUsers; do
    if [ $mode = /CurrentUser ]; then root=HKCU v=; else root=HKLM v=$view; fi
    wine "$setup" /S $mode '/D=C:\Chosen' 'dir\viru' </dev/null >/dev/null 2>&1
    check "$mode /D=: exit code" 0 $?
    udir=$(unix_path "$chosen")
    check "$mode /D=: files" "data uninstall.exe viru.exe" "$(cd "$udir" 2>/dev/null && echo *)"
    check_entry "$mode /D=" $root "$chosen" $mode $v
    if [ $mode = /CurrentUser ]; then
      check_shortcut "$mode /D=" "$(unix_path "$appdata")/Microsoft/Windows/Start Menu/Programs/viru.lnk" "$chosen"
    else
      check_shortcut "$mode /D=" "$programs_all/viru.lnk" "$chosen"
    fi
    check "$mode /D=: nothing in the default folders" "" \
      "$(ls -d "$(unix_path "$machine_dir")" "$(unix_path "$localappdata")/Programs/viru" 2>/dev/null)"
    quiet_uninstall $root $v
    check "$mode /D=: the folder removed" "" "$(ls -d "$udir" 2>/dev/null)"
    rm -rf "$(dirname "$udir")"
    same_as "$mode /D=: uninstall" "$base"
  done
  rm -f "$base" "$ini"
  return $((failures > 0))
}

# The file versions of the build's programs.
for exe in "$VIRU_BUILD_DIR/app/viru.exe" "$VIRU_BUILD_DIR/app/bkpreview.exe"; do
  [ -f "$exe" ] || continue   # the 32-bit build has no bkpreview.exe
  check "$(basename "$exe") version" "$VIRU_VERSION.0|$VIRU_VERSION|$VIRU_VERSION" \
    "$(wine "$probe" --version "$(winepath -w "$exe")" </dev/null 2>/dev/null | tr -d '\r')"
done

export setup probe closer machine_dir view uninstall_key
export -f inner check_refused snapshot same_as regval wait_uninstalled quiet_uninstall unix_path check check_entry check_shortcut window_named window_find
"$VIRU_SOURCE_DIR/scripts/lib/wine-variant" -- bash -c inner || failures=$((failures + 1))
exit $((failures > 0))
