#!/usr/bin/env bash
# Builds the shipped i686 programs into build/i686 and the x86_64 build with
# the tests into build/x64 (see README: Testing on a 64-bit-only kernel).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${NIMBAR_BUILD_DIR:-$ROOT/build}"

configure() { # dir arch extra...
  local dir="$1" arch="$2"; shift 2
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S "$ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-$arch.cmake" "$@" >/dev/null
  fi
}

configure "$BUILD/i686" i686 -DNIMBAR_TESTS=OFF
configure "$BUILD/x64" x86_64 -DNIMBAR_SHIP_BIN_DIR="$BUILD/i686/bin"
cmake --build "$BUILD/i686"
cmake --build "$BUILD/x64"
