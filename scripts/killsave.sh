#!/usr/bin/env bash
# Saves killed at random moments: a process saving the settings file, and one
# saving the command file, each ended with TerminateProcess KILLS times (default
# 1000); after every kill the file must hold its old or its new bytes. Prints
# the figures of each run.
# Usage: scripts/killsave.sh [KILLS]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${NIMBAR_BUILD_DIR:-$ROOT/build}/x64"
export NB_KILLSAVE_KILLS="${1:-1000}"

# The dependencies come from scripts/install-deps.sh (run by scripts/test.sh).
if [ ! -f "$BUILD/build.ninja" ]; then
  cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-x86_64.cmake" >/dev/null
fi
cmake --build "$BUILD" --target save_kill_tests

# shellcheck source=xvfb-display.sh
source "$ROOT/scripts/xvfb-display.sh"
"$ROOT/scripts/wine-run.sh" "$BUILD/wineprefix" x86_64 "$BUILD/bin/save_kill_tests.exe" \
  --gtest_filter='KillSave.*'
