#!/usr/bin/env bash
# The whole test suite: installs what is missing, builds, and runs every test
# under Wine (headless under Xvfb when there is no display).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${NIMBAR_BUILD_DIR:-$ROOT/build}"

"$ROOT/scripts/install-deps.sh"
"$ROOT/scripts/build.sh"

# shellcheck source=xvfb-display.sh
source "$ROOT/scripts/xvfb-display.sh"
prefix="$BUILD/x64/wineprefix"
# Create the prefix once and keep its wineserver warm for the whole run.
"$ROOT/scripts/wine-run.sh" "$prefix" x86_64 cmd /c exit 0 >/dev/null 2>&1 || true
WINEPREFIX="$prefix" wineserver -p 60 || true
status=0
ctest --test-dir "$BUILD/x64" --output-on-failure "$@" || status=$?
WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true

# Screenshots taken by GUI tests, as PNG for viewing.
if [ -d "$BUILD/x64/screenshots" ]; then
  for bmp in "$BUILD/x64/screenshots"/*.bmp; do
    [ -e "$bmp" ] && convert "$bmp" "${bmp%.bmp}.png" && rm -f "$bmp"
  done
fi
exit $status
