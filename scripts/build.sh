#!/usr/bin/env bash
# Builds the shipped i686 programs into build/i686 and the x86_64 build with
# the tests into build/x64 (see README: Testing on a 64-bit-only kernel).
#   build.sh             both word sizes, everything (scripts/test.sh)
#   build.sh --run ARCH  one word size (i686 or x86_64), only the programs, the
#                        hook DLL and what ships beside them (scripts/run.sh)
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${NIMBAR_BUILD_DIR:-$ROOT/build}"

usage() { echo "usage: build.sh [--run i686|x86_64]" >&2; exit 2; }
run_arch=""
if [ $# -gt 0 ]; then
  if [ $# != 2 ] || [ "$1" != --run ]; then usage; fi
  case "$2" in i686|x86_64) run_arch="$2" ;; *) usage ;; esac
fi

# Whether the tree's cache holds NAME=VALUE (of any type).
has_setting() { # dir NAME=VALUE
  awk -v want="$2" '{ eq = index($0, "="); colon = index($0, ":")
    if (colon > 0 && colon < eq && substr($0, 1, colon - 1) "=" substr($0, eq + 1) == want) found = 1 }
    END { exit !found }' "$1/CMakeCache.txt" 2>/dev/null
}

# Configures a new tree with the settings given; an existing one only when
# one of them differs (a tree that scripts/run.sh made without the tests gets
# them when scripts/test.sh needs them).
configure() { # dir arch -DNAME=VALUE...
  local dir="$1" arch="$2"; shift 2
  local setting needed=0
  [ -f "$dir/build.ninja" ] || needed=1
  for setting in "$@"; do
    has_setting "$dir" "${setting#-D}" || needed=1
  done
  if [ "$needed" = 1 ]; then
    cmake -S "$ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-$arch.cmake" "$@" >/dev/null
  fi
}

tree_of() { # arch
  if [ "$1" = i686 ]; then echo "$BUILD/i686"; else echo "$BUILD/x64"; fi
}

if [ -n "$run_arch" ]; then
  dir="$(tree_of "$run_arch")"
  # A new tree without the tests, which would need GoogleTest; an existing
  # one keeps its tests.
  if [ -f "$dir/build.ninja" ]; then
    configure "$dir" "$run_arch"
  else
    configure "$dir" "$run_arch" -DNIMBAR_TESTS=OFF
  fi
  cmake --build "$dir" --target Nimbar NBMenuCfg NB nimbar_notices
  exit 0
fi

configure "$BUILD/i686" i686 -DNIMBAR_TESTS=OFF
configure "$BUILD/x64" x86_64 -DNIMBAR_TESTS=ON -DNIMBAR_SHIP_BIN_DIR="$BUILD/i686/bin"
cmake --build "$BUILD/i686"
cmake --build "$BUILD/x64"
