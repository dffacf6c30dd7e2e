#!/usr/bin/env bash
# The soak: 10,000 cycles of the real launcher as a user drives it, with its
# handles, GDI objects and memory counted at the start, every thousand cycles
# and the end. Odd cycles open the main menu and a folder submenu (filled and
# discarded); of the even ones, one in a hundred switches the skin and the
# language (stored and read back), one in two hundred shows the About box for
# a second, one in a hundred opens the run box, types into it (a menu entry's
# name completed inline, or a folder path opening the completion list; both
# with their preview) and closes it, and the others open and close the
# internal menu. The command file is reloaded every hundred cycles. Fails on
# growth or when actions fail.
# Usage: scripts/soak.sh [--slow] [CYCLES [ACTION]]   (default 10000; ACTION,
# one of main, internal, runbox, about and switch, repeats that action alone;
# --slow adds an entry on a drive whose every call waits a second, through
# scripts/with-slowdrive.sh)
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${NIMBAR_BUILD_DIR:-$ROOT/build}/x64"
slow=0
if [ "${1:-}" = --slow ]; then slow=1; shift; fi
CYCLES="${1:-10000}"

# The dependencies come from scripts/install-deps.sh (run by scripts/test.sh).
if [ ! -f "$BUILD/build.ninja" ]; then
  cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-x86_64.cmake" >/dev/null
fi
cmake --build "$BUILD" --target nbsoak

# shellcheck source=xvfb-display.sh
source "$ROOT/scripts/xvfb-display.sh"
mkdir -p "$BUILD/soak"
if [ "$slow" = 1 ]; then
  # The wrapper prints what the program wrote once it ended; a soak may run
  # for hours.
  status=0
  NIMBAR_WINEPREFIX="$BUILD/wineprefix" NB_SLOW_TIMEOUT=86400 \
    "$ROOT/scripts/with-slowdrive.sh" "$BUILD/bin/nbsoak.exe" "$CYCLES" ${2:+"$2"} \
    > "$BUILD/soak/last.txt" 2>&1 || status=$?
  grep -v ':fixme:' "$BUILD/soak/last.txt" || true
  exit $status
fi
"$ROOT/scripts/wine-run.sh" "$BUILD/wineprefix" x86_64 "$BUILD/bin/nbsoak.exe" "$CYCLES" ${2:+"$2"} \
  | tee "$BUILD/soak/last.txt"
exit "${PIPESTATUS[0]}"
