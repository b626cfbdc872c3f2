# Wine prefix and display session for the project scripts. Sourced after common.sh.
# wine_session_start starts (when needed) Xvfb, a compositor, a persistent
# wineserver and the keeper window; everything started is stopped by pid on exit.

export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
export WINEARCH=win64

VIRU_STARTED_PIDS=()
VIRU_SESSION_PREFIXES=()

wine_session_stop() {
  local p pid
  for p in "${VIRU_SESSION_PREFIXES[@]}"; do
    WINEPREFIX=$p wineserver -k >/dev/null 2>&1 || true
  done
  for ((i=${#VIRU_STARTED_PIDS[@]}-1; i>=0; i--)); do
    pid=${VIRU_STARTED_PIDS[i]}
    kill "$pid" >/dev/null 2>&1 || true
    wait "$pid" >/dev/null 2>&1 || true
  done
  VIRU_STARTED_PIDS=()
  VIRU_SESSION_PREFIXES=()
}

# wine_reg_add <reg add arguments>: writes the value into both registry views.
# With Wine's 32-bit support installed, "wine reg" is the 32-bit reg.exe, which
# writes HKLM\Software into the 32-bit view alone, where 64-bit programs do
# not look; 32-bit programs look there. HKCU keys are the same in both.
wine_reg_add() {
  wine reg add "$@" /reg:64 >/dev/null 2>&1
  wine reg add "$@" /reg:32 >/dev/null 2>&1 || true
}

wine_font_substitutes() {
  local key='HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes'
  local cjk="WenQuanYi Micro Hei" n
  for n in 微软雅黑 宋体 新宋体 黑体 SimSun NSimSun SimHei "Microsoft YaHei" "Microsoft YaHei UI"; do
    wine_reg_add "$key" /v "$n" /d "$cjk" /f
  done
  for n in Arial "Segoe UI" "Microsoft Sans Serif"; do
    wine_reg_add "$key" /v "$n" /d "Liberation Sans" /f
  done
  wine_reg_add "$key" /v "Times New Roman" /d "Liberation Serif" /f
  wine_reg_add "$key" /v "Courier New" /d "Liberation Mono" /f
}

# Creates the project's own prefix once; never touches ~/.wine.
wine_prefix_ensure() {
  export WINEPREFIX=$VIRU_PREFIX
  if [ -f "$WINEPREFIX/.viru-ready" ]; then
    # A prefix made before Wine's 32-bit loader was installed has no 32-bit
    # system files, and with that loader present even 64-bit programs then fail
    # to start ("could not load kernel32.dll"): make it again.
    wine32_present && [ ! -f "$WINEPREFIX/drive_c/windows/syswow64/kernel32.dll" ] || return 0
    log "the Wine prefix predates 32-bit Wine: making it again"
  fi
  log "creating the Wine prefix in $WINEPREFIX"
  rm -rf "$WINEPREFIX"; mkdir -p "$(dirname "$WINEPREFIX")"
  wineboot -i </dev/null >/dev/null 2>&1
  wineserver -w
  wine_reg_add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f
  wine_reg_add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96 /f
  local fonts=$WINEPREFIX/drive_c/windows/Fonts
  mkdir -p "$fonts"
  cp /usr/share/wine/fonts/*.ttf "$fonts/" 2>/dev/null || true
  cp /usr/share/fonts/truetype/wqy/wqy-microhei.ttc "$fonts/" 2>/dev/null || true
  cp /usr/share/fonts/truetype/liberation2/*.ttf "$fonts/" 2>/dev/null || true
  wine_font_substitutes
  wine winecfg -v win10 </dev/null >/dev/null 2>&1
  wineserver -w
  touch "$WINEPREFIX/.viru-ready"
}

# Starts Xvfb on a free display unless one is given, and the compositor that
# layered windows need.
display_ensure() {
  if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then return 0; fi
  local fdfile; fdfile=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fdfile" >/dev/null 2>&1 &
  VIRU_STARTED_PIDS+=($!)
  local n=0
  while [ ! -s "$fdfile" ] && [ $n -lt 100 ]; do sleep 0.1; n=$((n+1)); done
  export DISPLAY=:$(head -n1 "$fdfile")
  rm -f "$fdfile"
  n=0
  until xdpyinfo >/dev/null 2>&1; do sleep 0.1; n=$((n+1)); [ $n -lt 100 ] || { log "Xvfb did not start"; return 1; }; done
  xcompmgr -n >/dev/null 2>&1 &
  VIRU_STARTED_PIDS+=($!)
  log "started Xvfb on $DISPLAY"
}

# Warm persistent wineserver plus a keeper window so that every later process
# starts fast and no helper process inherits a test's output pipe.
wine_server_warm() {
  local keeper=${1:-}
  VIRU_SESSION_PREFIXES+=("$WINEPREFIX")
  wineserver -p >/dev/null 2>&1 || true
  wine cmd /c exit </dev/null >/dev/null 2>&1 || true
  if [ -n "$keeper" ] && [ -f "$keeper" ]; then
    wine "$keeper" </dev/null >/dev/null 2>&1 &
    VIRU_STARTED_PIDS+=($!)
  fi
}

wine_session_start() {
  trap wine_session_stop EXIT
  trap 'exit 130' INT TERM
  display_ensure
  wine_prefix_ensure
  wine_server_warm "${1:-}"
}
