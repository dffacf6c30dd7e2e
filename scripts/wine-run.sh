#!/usr/bin/env bash
# Runs a Windows program under Wine with the project's private prefix.
# Usage: wine-run.sh PREFIX_DIR ARCH program.exe [args...]   (ARCH: i686 or x86_64)
# The prefix is created on first use; a display is started when none is set.
set -euo pipefail
prefix="$1"; arch="$2"; shift 2
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
export WINEPREFIX="$prefix"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
if [ "$arch" = x86_64 ]; then
  export WINEARCH=win64 WINELOADER=/usr/lib/wine/wine64
  loader=/usr/lib/wine/wine64
else
  export WINEARCH=win32
  loader=wine
fi

if [ -z "${DISPLAY:-}" ]; then
  # shellcheck source=xvfb-display.sh
  source "$here/xvfb-display.sh"
fi

if [ ! -f "$prefix/.nimbar-ready" ]; then
  mkdir -p "$(dirname "$prefix")"
  exec 9>"$prefix.lock"
  flock 9
  if [ ! -f "$prefix/.nimbar-ready" ]; then
    "$loader" wineboot -i >/dev/null 2>&1 || true
    wineserver -w
    touch "$prefix/.nimbar-ready"
  fi
  flock -u 9
fi
exec "$loader" "$@"
