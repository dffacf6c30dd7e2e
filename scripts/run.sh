#!/usr/bin/env bash
# Installs what is missing, builds, and starts the launcher under Wine with the
# demo command file, in a program folder of its own (build/demo).
# Headless under Xvfb when there is no display.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${NIMBAR_BUILD_DIR:-$ROOT/build}"

"$ROOT/scripts/install-deps.sh"
"$ROOT/scripts/build.sh"

# Prefer the shipped 32-bit build; on a kernel that cannot run 32-bit code,
# use the x86_64 build of the same sources.
arch=i686
if ! /usr/lib/wine/wine --version >/dev/null 2>&1; then arch=x86_64; fi
bin="$BUILD/x64/bin"
[ "$arch" = i686 ] && bin="$BUILD/i686/bin"

demo="$BUILD/demo"
mkdir -p "$demo"
# The program folder: the programs and what ships beside them.
for f in Nimbar.exe NBMenuCfg.exe NB.dll nbcmd.example NBTray.ico NBRun.ico NBLogo.bmp Lng skin; do
  if [ -e "$bin/$f" ]; then cp -rf "$bin/$f" "$demo"/; fi
done

if [ -z "${DISPLAY:-}" ]; then
  # shellcheck source=xvfb-display.sh
  source "$ROOT/scripts/xvfb-display.sh"
  echo "No display: running headless on Xvfb $DISPLAY"
fi
echo "Starting Nimbar from $demo"
cd "$demo"
exec "$ROOT/scripts/wine-run.sh" "$BUILD/wineprefix-$arch" "$arch" "$demo/Nimbar.exe" "$@"
