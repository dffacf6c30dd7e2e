#!/usr/bin/env bash
# Builds the portable releases: dist/Nimbar-<version>-win32.zip (i686) and
# dist/Nimbar-<version>-win64.zip (x86_64), each with the programs, NB.dll, the
# files beside them, Lng\, skin\, readme.txt and LICENSE.txt, and nothing else.
# Builds only the programs, in build/release-<arch> (Release, no tests).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${NIMBAR_BUILD_DIR:-$ROOT/build}"
DIST="$ROOT/dist"

"$ROOT/scripts/install-deps.sh"
version="$(sed -n 's/^project(Nimbar VERSION \([0-9.]*\).*/\1/p' "$ROOT/CMakeLists.txt")"
[ -n "$version" ] || { echo "no version in CMakeLists.txt" >&2; exit 1; }
mkdir -p "$DIST"

for pair in i686:win32 x86_64:win64; do
  arch="${pair%%:*}" name="${pair##*:}"
  dir="$BUILD/release-$arch"
  cmake -S "$ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-$arch.cmake" -DNIMBAR_TESTS=OFF -DNIMBAR_EDITOR=ON >/dev/null
  cmake --build "$dir" --target Nimbar NB NBMenuCfg
  cmake -DBIN="$dir/bin" -DSRC="$ROOT" -DOUT="$DIST/Nimbar-$version-$name.zip" \
    -P "$ROOT/cmake/PackageZip.cmake"
done
ls -l "$DIST"
