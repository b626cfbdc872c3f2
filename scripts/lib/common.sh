# Shared helpers for the project scripts. Sourced, never run.
set -euo pipefail

VIRU_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
VIRU_CACHE=${VIRU_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/viru}
# Bump when the dependency recipe changes so an old cache is not reused.
VIRU_DEPS_VERSION=4
VIRU_DEPS=$VIRU_CACHE/deps-v$VIRU_DEPS_VERSION
VIRU_PREFIX=${VIRU_PREFIX:-$VIRU_CACHE/wineprefix-v1}
VIRU_BUILD=${VIRU_BUILD:-$VIRU_ROOT/build/mingw}
# The 32-bit x86 build: the program, the tools and the tests that depend on the
# architecture.
VIRU_BUILD32=${VIRU_BUILD32:-$VIRU_ROOT/build/mingw-i686}

log() { printf '[viru] %s\n' "$*" >&2; }

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

APT_UPDATED=0
apt_update_once() {
  if [ "$APT_UPDATED" -eq 0 ]; then
    as_root apt-get update -qq >&2
    APT_UPDATED=1
  fi
}

# Installs the Debian packages that are not installed yet.
apt_need() {
  local missing=()
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  log "installing: ${missing[*]}"
  apt_update_once
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# Wine runs 32-bit programs only with its 32-bit loader (Debian's wine32:i386).
wine32_present() { [ -x /usr/lib/wine/wine ]; }
