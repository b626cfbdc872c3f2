# Helpers for tests that watch the tool box start its tools. Sourced.
# recorders_install <dir>: puts the recorders in place (inside wine-variant).
# recorders_wait <n>: waits until the log has n lines (10 s at most).
# recorders_check_table <log>: compares the log with the launches the tiles
# must make, one line per tile in id order.
# click_every_tile <place> <hover colour>: clicks every tile and checks the log.

recorders_install() {
  export VIRU_LAUNCH_LOG_UNIX=$1/launches.log
  export VIRU_LAUNCH_LOG
  VIRU_LAUNCH_LOG=$(winepath -w "$VIRU_LAUNCH_LOG_UNIX" 2>/dev/null)
  export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=};rundll32.exe,control.exe=n"
  : >"$VIRU_LAUNCH_LOG_UNIX"
  bash "$VIRU_SOURCE_DIR/tools/launch-recorder/install-recorders.sh" \
    "$VIRU_BUILD_DIR/tools/launch-recorder/launch-recorder.exe" "$1"
}

recorders_wait() {
  local want=$1 n=0
  while [ "$(wc -l <"$VIRU_LAUNCH_LOG_UNIX")" -lt "$want" ] && [ $n -lt 100 ]; do sleep 0.1; n=$((n + 1)); done
}

# Tile id, recorder file, show command (* any), and the text the command line
# must end with (closing quote aside).
RECORDER_TABLE='322|rundll32.exe|5|shell32.dll Control_RunDLL appwiz.cpl
323|cleanmgr.exe|1|cleanmgr
324|mstsc.exe|1|mstsc.exe
325|rundll32.exe|5|shell32.dll,Control_RunDLL desk.cpl,,0
326|control.exe|1|control
327|calc.exe|1|calc
328|chkdsk.exe|*|chkdsk
329|mmc.exe|1|diskmgmt.msc
330|mrt.exe|1|mrt.exe
331|control.exe|5|/name Microsoft.DefaultPrograms /page pageDefaultProgram'

# recorders_check_table <log> [ids...]: each given tile (all ten when none are
# given) has its launch in the log. A recorder logs when it has started, so two
# launches in quick succession may log in either order: order is not checked,
# and each log line answers for one tile only.
recorders_check_table() {
  local log=$1; shift
  local ids=("$@") failures=0 id file show tail line i found
  local -a lines used
  [ ${#ids[@]} -gt 0 ] || ids=(322 323 324 325 326 327 328 329 330 331)
  mapfile -t lines < <(tr -d '\r' <"$log")
  for id in "${ids[@]}"; do
    IFS='|' read -r _ file show tail < <(grep "^$id|" <<<"$RECORDER_TABLE")
    found=
    for i in "${!lines[@]}"; do
      [ -z "${used[i]:-}" ] || continue
      line=${lines[i]}
      IFS=$'\t' read -r got_file got_show got_cmd <<<"$line"
      got_cmd=${got_cmd%"${got_cmd##*[! ]}"}   # trailing blanks
      got_cmd=${got_cmd%\"}
      if [ "${got_file,,}" = "$file" ] && { [ "$show" = '*' ] || [ "$got_show" = "$show" ]; } && [[ "$got_cmd" == *"$tail" ]]; then
        used[i]=1
        found=$line
        break
      fi
    done
    if [ -n "$found" ]; then
      echo "ok   launch $id: $found"
    else
      echo "FAIL launch $id: expected $file show $show ending '$tail' in: $(paste -sd'|' <<<"$(printf '%s\n' "${lines[@]}")")"
      failures=$((failures + 1))
    fi
  done
  return $((failures > 0))
}

# click_every_tile <place> <hover colour>: clicks the ten tiles in id order,
# each where `<place> <id>` says ("<x> <y> <background x> <background y>",
# client pixels) once its background shows the hover colour (the window
# listens again: the disk check holds it until its command interpreter ends,
# and nothing covers it), waits for each launch, then checks the log with
# recorders_check_table. Uses window-lib's point and wait_pixel.
click_every_tile() {
  local place=$1 hover=$2 id x y bx by n=0
  for id in 322 323 324 325 326 327 328 329 330 331; do
    read -r x y bx by < <("$place" "$id")
    point "$x" "$y"
    wait_pixel "$bx" "$by" "$hover" 50 || echo "note: tile $id shows $LAST_PIXEL before its click"
    xdotool click 1
    n=$((n + 1)); recorders_wait $n
  done
  recorders_check_table "$VIRU_LAUNCH_LOG_UNIX"
}
