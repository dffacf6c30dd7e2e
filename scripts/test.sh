#!/usr/bin/env bash
# The whole test suite: installs what is missing, builds, and runs every test
# under Wine (headless under Xvfb when there is no display).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${NIMBAR_BUILD_DIR:-$ROOT/build}"

"$ROOT/scripts/install-deps.sh" --packages-only

# shellcheck source=xvfb-display.sh
source "$ROOT/scripts/xvfb-display.sh"
prefix="$BUILD/x64/wineprefix"
# The tests' Wine prefix is made while the toolkit and the programs build:
# making it keeps about one core busy for a while, and the builds' configure
# steps use only one. Nothing runs under Wine before it is ready.
prefix_job=""
if [ ! -f "$prefix/.nimbar-ready" ]; then
  mkdir -p "$BUILD/x64"
  "$ROOT/scripts/wine-run.sh" "$prefix" x86_64 cmd /c exit 0 >"$BUILD/x64/wineprefix.log" 2>&1 &
  prefix_job=$!
fi

# Each step once: the toolkit for both word sizes and GoogleTest, then both
# builds; the suite only when they are done, as no build should load the
# machine beside it (its GUI tests measure times).
"$ROOT/scripts/install-deps.sh"
"$ROOT/scripts/build.sh"

if [ -n "$prefix_job" ]; then wait "$prefix_job" || true; fi
# Keep the prefix's wineserver warm for the whole run (made now if the
# background start failed).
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
