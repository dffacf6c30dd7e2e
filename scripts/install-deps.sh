#!/usr/bin/env bash
# Installs everything a fresh Debian 12 machine lacks to build and test Nimbar,
# and builds GoogleTest and wxWidgets with MinGW-w64 into a cache outside the
# checkout, for i686 (the programs we ship) and x86_64 (the builds the tests run
# where the kernel cannot execute 32-bit code, see README).
#   install-deps.sh [--no-tests] [i686|x86_64]...   the packages, the toolkit
#       for the word sizes named (both when none is), and GoogleTest for the
#       x86_64 build, which holds the tests, unless --no-tests
#   install-deps.sh --packages-only                 the Debian packages alone
# scripts/run.sh asks only for what its one build needs.
# Idempotent: on a warm machine it returns within seconds.
set -euo pipefail

CACHE="${NIMBAR_CACHE:-$HOME/.cache/nimbar}"
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
mkdir -p "$CACHE"

SUDO=""
if [ "$(id -u)" != 0 ]; then SUDO="sudo"; fi

usage() { echo "usage: install-deps.sh [--no-tests] [i686|x86_64]... | --packages-only" >&2; exit 2; }
want_tests=1 packages_only=0 arches=()
for arg in "$@"; do
  case "$arg" in
    --no-tests) want_tests=0 ;;
    --packages-only) packages_only=1 ;;
    i686|x86_64) arches+=("$arg") ;;
    *) usage ;;
  esac
done
# x86_64 first: the tests run on it, the i686 build only ships.
[ ${#arches[@]} -gt 0 ] || arches=(x86_64 i686)

PKGS=(g++-mingw-w64-i686 g++-mingw-w64-x86-64 mingw-w64-tools libz-mingw-w64-dev
      cmake ninja-build googletest wine wine64 wine32:i386 xvfb xauth imagemagick
      file dpkg-dev x11-utils python3
      fuse3 libfuse3-dev pkg-config gcc)

missing=()
for p in "${PKGS[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed"; then
    missing+=("$p")
  fi
done

# Source entries for apt-get source, derived from the machine's own sources so
# that no host name is written down here.
add_src_entries() {
  local out=/etc/apt/sources.list.d/nimbar-src.sources
  [ -f "$out" ] && return 1
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed -e 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources \
      | $SUDO tee "$out" >/dev/null
  elif [ -f /etc/apt/sources.list ]; then
    grep -E '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' \
      | $SUDO tee /etc/apt/sources.list.d/nimbar-src.list >/dev/null
    $SUDO touch "$out"
  fi
  return 0
}

need_update=0
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  $SUDO dpkg --add-architecture i386
  need_update=1
fi
if add_src_entries; then need_update=1; fi
if [ ${#missing[@]} -gt 0 ]; then need_update=1; fi
if [ "$need_update" = 1 ]; then
  $SUDO apt-get update -qq
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends \
    "${missing[@]}" >/dev/null
fi

if [ "$packages_only" = 1 ]; then exit 0; fi

# Steps that keep one core busy each (the toolkit's configure scripts,
# GoogleTest's build: one large file) run side by side; the toolkit's own
# compiles, which keep every core busy, one word size after the other.
job_pids=() job_names=()
start_job() { # name command...
  local name="$1"; shift
  "$@" &
  job_pids+=("$!") job_names+=("$name")
}
wait_jobs() {
  local i failed=0
  for i in "${!job_pids[@]}"; do
    if ! wait "${job_pids[$i]}"; then
      echo "${job_names[$i]} failed" >&2
      failed=1
    fi
  done
  job_pids=() job_names=()
  [ "$failed" = 0 ] || exit 1
}

build_gtest() { # arch
  local arch="$1"
  local ver dir
  ver="$(dpkg-query -W -f='${Version}' googletest)"
  dir="$CACHE/googletest-$ver-$arch"
  if [ ! -f "$dir/.done" ]; then
    echo "Building GoogleTest $ver for $arch..."
    rm -rf "$dir" "$CACHE/gt-build-$arch"
    if ! { cmake -S /usr/src/googletest -B "$CACHE/gt-build-$arch" -G Ninja \
             -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-$arch.cmake" \
             -DCMAKE_BUILD_TYPE=Release -DBUILD_GMOCK=OFF \
             -DCMAKE_INSTALL_PREFIX="$dir" &&
           cmake --build "$CACHE/gt-build-$arch" &&
           cmake --install "$CACHE/gt-build-$arch"; } >"$CACHE/gtest-$arch.log" 2>&1; then
      echo "GoogleTest build failed; see $CACHE/gtest-$arch.log" >&2
      return 1
    fi
    rm -rf "$CACHE/gt-build-$arch"
    touch "$dir/.done"
  fi
  echo "$dir" > "$CACHE/gtest-current-$arch"
}

# The toolkit: a static wxWidgets 3.2 for MSW from Debian's source package,
# only its base, core and adv libraries (those NBMenuCfg/CMakeLists.txt links),
# compiled with precompiled headers, which take most of the time each file
# spent reading the toolkit's and Windows' headers.
# The folder's name changes with the build's options (WX_OPTS), so that a
# machine with an older build builds the toolkit once more.
WX_OPTS="static-unicode-basecoreadv-syszlib-pch-v2"
WX_SRC="$CACHE/wx-src" # one unpacked source for both word sizes
# The libraries of the source that we do not link: net and qa. Emptying their
# make targets leaves them out of the build and of the install.
WX_SKIP=(__netlib___depname= __qalib___depname=
         __install_netlib___depname= __install_qalib___depname=)
wx_ver=""
wx_version() {
  if [ -z "$wx_ver" ]; then
    wx_ver="$(apt-cache showsrc wxwidgets3.2 2>/dev/null | awk '/^Version:/{print $2; exit}')"
    [ -n "$wx_ver" ] || { echo "wxwidgets3.2 source package not found" >&2; exit 1; }
  fi
}
wx_dir() { # arch
  echo "$CACHE/wx-$wx_ver-$1-$WX_OPTS"
}

fetch_wx_source() {
  [ -f "$WX_SRC/.unpacked" ] && return 0
  rm -rf "$WX_SRC"
  mkdir -p "$WX_SRC"
  (cd "$WX_SRC" && apt-get source -qq --download-only wxwidgets3.2 >/dev/null 2>&1 &&
     dpkg-source -q -x --skip-patches ./*.dsc src >/dev/null 2>&1) ||
    { echo "could not fetch the wxwidgets3.2 source package" >&2; exit 1; }
  touch "$WX_SRC/.unpacked"
}

configure_wx() { # arch
  local arch="$1" dir
  dir="$(wx_dir "$arch")"
  rm -rf "$dir" "$WX_SRC/build-$arch"
  mkdir -p "$WX_SRC/build-$arch"
  # Run from a folder beside the source, as before: the toolkit's objects keep
  # the same relative source names.
  if ! (cd "$WX_SRC/build-$arch" &&
     ../src/configure --host="$arch-w64-mingw32" --build="$(gcc -dumpmachine)" \
       --prefix="$dir" --disable-shared --enable-unicode --with-msw \
       --disable-debug_flag --with-zlib=sys --enable-pch \
       --without-libpng --without-libjpeg --without-libtiff --without-expat \
       --without-regex --without-liblzma --without-opengl \
       --disable-html --disable-xrc --disable-webview --disable-stc --disable-aui \
       --disable-richtext --disable-propgrid --disable-mediactrl --disable-ribbon \
       --disable-sockets --disable-url --disable-protocol \
       --disable-fs_inet --disable-webrequest --disable-svg --disable-gif \
       --disable-pcx --disable-iff --disable-pnm --disable-tga --disable-compat30 \
       CC="$arch-w64-mingw32-gcc-posix" CXX="$arch-w64-mingw32-g++-posix" \
       CXXFLAGS="-O2" CFLAGS="-O2" >"$CACHE/wx-configure-$arch.log" 2>&1); then
    echo "wxWidgets configure failed; see $CACHE/wx-configure-$arch.log" >&2
    return 1
  fi
}

make_wx() { # arch
  local arch="$1" dir
  dir="$(wx_dir "$arch")"
  echo "Compiling wxWidgets $wx_ver for MSW $arch..."
  if ! (cd "$WX_SRC/build-$arch" &&
     make -j"$(nproc)" "${WX_SKIP[@]}" >"$CACHE/wx-make-$arch.log" 2>&1 &&
     make install "${WX_SKIP[@]}" >"$CACHE/wx-install-$arch.log" 2>&1); then
    echo "wxWidgets build failed; see $CACHE/wx-*-$arch.log" >&2
    exit 1
  fi
  keep_wx_copyright "$dir" "$wx_ver" "$WX_SRC/src/debian/copyright"
  rm -rf "$WX_SRC/build-$arch"
  touch "$dir/.done"
  echo "$dir" > "$CACHE/wx-current-$arch"
}

# A toolkit built before its copyright file was kept: fetch the source
# package once more for that file alone.
fetch_wx_copyright() { # arch
  local dir tmp
  dir="$(wx_dir "$1")"
  echo "Fetching the copyright file of wxWidgets $wx_ver..."
  tmp="$CACHE/wx-copyright-$1"
  rm -rf "$tmp"
  mkdir -p "$tmp"
  (cd "$tmp" && apt-get source -qq --download-only wxwidgets3.2 >/dev/null 2>&1 &&
     tar -xf ./*.debian.tar.* debian/copyright) ||
    { echo "could not fetch the wxwidgets3.2 source package" >&2; exit 1; }
  keep_wx_copyright "$dir" "$wx_ver" "$tmp/debian/copyright"
  rm -rf "$tmp"
}

# The toolkit's licence travels in THIRD-PARTY-NOTICES.txt (cmake/MakeNotices.cmake),
# which reads it here, with the source package it was built from.
keep_wx_copyright() { # dir version copyright-file
  mkdir -p "$1/share/doc/wxwidgets3.2"
  cp "$3" "$1/share/doc/wxwidgets3.2/copyright"
  echo "wxwidgets3.2 $2" > "$1/share/doc/wxwidgets3.2/source"
}

wx_version
wx_todo=()
for arch in "${arches[@]}"; do
  dir="$(wx_dir "$arch")"
  if [ -f "$dir/.done" ]; then
    [ -f "$dir/share/doc/wxwidgets3.2/copyright" ] || fetch_wx_copyright "$arch"
    echo "$dir" > "$CACHE/wx-current-$arch"
  else
    wx_todo+=("$arch")
  fi
done

if [ ${#wx_todo[@]} -gt 0 ]; then
  fetch_wx_source
  echo "Configuring wxWidgets $wx_ver for MSW ${wx_todo[*]} (about a minute, once)..."
  for arch in "${wx_todo[@]}"; do
    start_job "wxWidgets configure for $arch" configure_wx "$arch"
  done
fi
if [ "$want_tests" = 1 ]; then
  start_job "GoogleTest build" build_gtest x86_64
fi
wait_jobs
for arch in "${wx_todo[@]}"; do
  make_wx "$arch"
done
rm -rf "$WX_SRC"
echo "Dependencies ready (cache: $CACHE)"
