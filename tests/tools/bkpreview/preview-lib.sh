# Helpers for the bkpreview tests. Sourced.
PREVIEW_EXE=$VIRU_BUILD_DIR/app/bkpreview.exe
FAILURES=0

check() {
  if [ "$2" = "$3" ]; then echo "ok   $1"; else echo "FAIL $1: expected '$2', got '$3'"; FAILURES=$((FAILURES + 1)); fi
}

# png_pixel <file> <x> <y>: "RRGGBBAA" of one pixel of a PNG file.
png_pixel() {
  convert "$1" -depth 8 -crop "1x1+$2+$3" +repage txt:- 2>/dev/null \
    | grep -o '#[0-9A-F]\{8\}' | head -n1 | tr -d '#'
}

# png_size <file>: "WxH".
png_size() { identify -format '%wx%h' "$1" 2>/dev/null; }

# preview <dir> <args...>: runs a copy of bkpreview.exe from <dir> (so that
# files next to it are found) with the current directory <dir>; sets RC and
# ERR (its standard error).
preview() {
  local dir=$1; shift
  [ -f "$dir/bkpreview.exe" ] || cp "$PREVIEW_EXE" "$dir/"
  ( cd "$dir" && timeout 60 wine ./bkpreview.exe "$@" </dev/null >"$dir/stdout.txt" 2>"$dir/stderr.txt" )
  RC=$?
  ERR=$(tr -d '\r' <"$dir/stderr.txt")
}
