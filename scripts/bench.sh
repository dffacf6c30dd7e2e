#!/usr/bin/env bash
# Builds and runs the menu, start-up, slow-drive and run box benchmarks under
# Wine; each prints a table of our figures beside baselines measured in the
# same run. The slow-drive and run box ones run through the slow drive's
# wrapper (entries on a dead share; a key typed into a path on a drive slow to
# list).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${NIMBAR_BUILD_DIR:-$ROOT/build}/x64"
if [ ! -f "$BUILD/build.ninja" ]; then
  cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-x86_64.cmake" >/dev/null
fi
cmake --build "$BUILD" --target menu_bench startup_bench slowdisk_bench runbox_bench
"$ROOT/scripts/wine-run.sh" "$BUILD/wineprefix" x86_64 "$BUILD/bin/menu_bench.exe"
echo
"$ROOT/scripts/wine-run.sh" "$BUILD/wineprefix" x86_64 "$BUILD/bin/startup_bench.exe"
echo
# The launcher with entries on a drive whose every call waits 3 s; the
# wrapper prints what the program wrote once it has ended.
NIMBAR_WINEPREFIX="$BUILD/wineprefix" "$ROOT/scripts/with-slowdrive.sh" \
  "$BUILD/bin/slowdisk_bench.exe" 2>&1 | grep -v ':fixme:'
echo
NIMBAR_WINEPREFIX="$BUILD/wineprefix" "$ROOT/scripts/with-slowdrive.sh" \
  "$BUILD/bin/runbox_bench.exe" 2>&1 | grep -v ':fixme:'
