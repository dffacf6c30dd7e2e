#!/usr/bin/env bash
# Installs what is missing, builds, and starts the launcher under Wine with the
# demo command file, in a program folder of its own (build/demo).
# Headless under Xvfb when there is no display.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${NIMBAR_BUILD_DIR:-$ROOT/build}"

"$ROOT/scripts/install-deps.sh" --packages-only

# Prefer the shipped 32-bit build; on a kernel that cannot run 32-bit code,
# use the x86_64 build of the same sources. Only that one is built, without
# the tests (scripts/test.sh builds and checks both).
arch=i686
if ! /usr/lib/wine/wine --version >/dev/null 2>&1; then arch=x86_64; fi
bin="$BUILD/x64/bin"
[ "$arch" = i686 ] && bin="$BUILD/i686/bin"

if [ -z "${DISPLAY:-}" ]; then
  # shellcheck source=xvfb-display.sh
  source "$ROOT/scripts/xvfb-display.sh"
  echo "No display: running headless on Xvfb $DISPLAY"
fi
# The Wine prefix is made while the build runs: making it keeps about one
# core busy for a while, and the build's configure steps use only one.
prefix="$BUILD/wineprefix-$arch"
prefix_log="$BUILD/wineprefix-$arch.log"
prefix_job=""
if [ ! -f "$prefix/.nimbar-ready" ]; then
  mkdir -p "$BUILD"
  "$ROOT/scripts/wine-run.sh" "$prefix" "$arch" cmd /c exit 0 >"$prefix_log" 2>&1 &
  prefix_job=$!
fi

"$ROOT/scripts/install-deps.sh" --no-tests "$arch"
"$ROOT/scripts/build.sh" --run "$arch"
if [ -n "$prefix_job" ] && ! wait "$prefix_job"; then
  # wine-run.sh makes a prefix that is not ready again at the start below.
  echo "Making the Wine prefix failed (see $prefix_log); trying again"
fi

demo="$BUILD/demo"
mkdir -p "$demo"
# The program folder: the programs and what ships beside them.
for f in Nimbar.exe NBMenuCfg.exe NB.dll nbcmd.example NBTray.ico NBRun.ico NBLogo.bmp Lng skin; do
  if [ -e "$bin/$f" ]; then cp -rf "$bin/$f" "$demo"/; fi
done

echo "Starting Nimbar from $demo"
cd "$demo"
exec "$ROOT/scripts/wine-run.sh" "$prefix" "$arch" "$demo/Nimbar.exe" "$@"
