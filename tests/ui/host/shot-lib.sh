# Helpers for the host tests that look at the screen. Sourced: a scratch
# directory $work removed on exit, a failure count, and pixel colours.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# fail <what>: reports one failed check and counts it.
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# rgb_of <image> <x> <y>: "R G B" of a pixel of an image file, or of the
# screen when the image is "root".
rgb_of() {
  if [ "$1" = root ]; then
    import -window root -crop "1x1+$2+$3" -depth 8 txt:- 2>/dev/null
  else
    convert "$1" -crop "1x1+$2+$3" -depth 8 txt:- 2>/dev/null
  fi | sed -n 's/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p' | head -n1
}
