#!/usr/bin/env bash
# The soak: 2,000 openings of the real launcher's main menu (each also opens a
# folder submenu, which is filled and discarded), the command file reloaded
# every hundred, with the launcher's handles, GDI objects and memory counted at
# the start and the end. Fails on growth.
# Usage: scripts/soak.sh [CYCLES]   (default 2000)
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${NIMBAR_BUILD_DIR:-$ROOT/build}/x64"
CYCLES="${1:-2000}"

# The dependencies come from scripts/install-deps.sh (run by scripts/test.sh).
if [ ! -f "$BUILD/build.ninja" ]; then
  cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-x86_64.cmake" >/dev/null
fi
cmake --build "$BUILD" --target nbsoak

# shellcheck source=xvfb-display.sh
source "$ROOT/scripts/xvfb-display.sh"
mkdir -p "$BUILD/soak"
"$ROOT/scripts/wine-run.sh" "$BUILD/wineprefix" x86_64 "$BUILD/bin/nbsoak.exe" "$CYCLES" \
  | tee "$BUILD/soak/last.txt"
exit "${PIPESTATUS[0]}"
