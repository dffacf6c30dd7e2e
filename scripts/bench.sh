#!/usr/bin/env bash
# Builds and runs the menu, start-up and run box benchmarks under Wine; each
# prints a table of our figures beside bare baselines measured in the same run.
# The run box's runs through the slow drive's wrapper (a key typed into a path
# on a drive slow to list).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${NIMBAR_BUILD_DIR:-$ROOT/build}/x64"
if [ ! -f "$BUILD/build.ninja" ]; then
  cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-x86_64.cmake" >/dev/null
fi
cmake --build "$BUILD" --target menu_bench startup_bench runbox_bench
"$ROOT/scripts/wine-run.sh" "$BUILD/wineprefix" x86_64 "$BUILD/bin/menu_bench.exe"
echo
"$ROOT/scripts/wine-run.sh" "$BUILD/wineprefix" x86_64 "$BUILD/bin/startup_bench.exe"
echo
NIMBAR_WINEPREFIX="$BUILD/wineprefix" "$ROOT/scripts/with-slowdrive.sh" "$BUILD/bin/runbox_bench.exe"
