#!/usr/bin/env bash
# Builds the portable releases: dist/Nimbar-<version>-win32.zip (i686) and
# dist/Nimbar-<version>-win64.zip (x86_64), each with the programs, NB.dll, the
# files beside them, Lng\, skin\, readme.txt, LICENSE.txt and
# THIRD-PARTY-NOTICES.txt, and nothing else; dist/SHA256SUMS lists the zips,
# and dist/winget/ and dist/scoop/ hold the package managers' manifests, which
# name them by hash (cmake/PackageManifests.cmake; the zips' download folder
# is NIMBAR_RELEASE_URL, by default the project's download page).
# Builds only the programs, in build/release-<arch> (Release, no tests). Two runs on the same commit give the same
# bytes: the time of the last commit is the build's time (SOURCE_DATE_EPOCH),
# see scripts/check-reproducible.sh.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${NIMBAR_BUILD_DIR:-$ROOT/build}"
DIST="$ROOT/dist"

"$ROOT/scripts/install-deps.sh" --no-tests
version="$(sed -n 's/^project(Nimbar VERSION \([0-9.]*\).*/\1/p' "$ROOT/CMakeLists.txt")"
[ -n "$version" ] || { echo "no version in CMakeLists.txt" >&2; exit 1; }
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH="$(git -C "$ROOT" log -1 --format=%ct)"
fi
export SOURCE_DATE_EPOCH
mkdir -p "$DIST"

zips=()
for pair in i686:win32 x86_64:win64; do
  arch="${pair%%:*}" name="${pair##*:}"
  dir="$BUILD/release-$arch"
  cmake -S "$ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-$arch.cmake" -DNIMBAR_TESTS=OFF -DNIMBAR_EDITOR=ON >/dev/null
  cmake --build "$dir" --target Nimbar NB NBMenuCfg nimbar_notices
  zip="Nimbar-$version-$name.zip"
  cmake -DBIN="$dir/bin" -DSRC="$ROOT" -DOUT="$DIST/$zip" -P "$ROOT/cmake/PackageZip.cmake"
  zips+=("$zip")
done
(cd "$DIST" && sha256sum "${zips[@]}" > SHA256SUMS)
rm -rf "$DIST/winget" "$DIST/scoop"
cmake -DVERSION="$version" -DZIP32="$DIST/${zips[0]}" -DZIP64="$DIST/${zips[1]}" -DOUT="$DIST" \
  -DURL="${NIMBAR_RELEASE_URL:-}" -P "$ROOT/cmake/PackageManifests.cmake"
cat "$DIST/SHA256SUMS"
ls -l "$DIST" "$DIST/winget" "$DIST/scoop"
