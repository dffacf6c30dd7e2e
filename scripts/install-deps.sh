#!/usr/bin/env bash
# Installs everything a fresh Debian 12 machine lacks to build and test Nimbar,
# and builds GoogleTest and wxWidgets with MinGW-w64 into a cache outside the
# checkout, for i686 (the programs we ship) and x86_64 (the builds the tests run
# where the kernel cannot execute 32-bit code, see README).
# Idempotent: on a warm machine it returns within seconds.
set -euo pipefail

CACHE="${NIMBAR_CACHE:-$HOME/.cache/nimbar}"
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
mkdir -p "$CACHE"

SUDO=""
if [ "$(id -u)" != 0 ]; then SUDO="sudo"; fi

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

build_gtest() { # arch
  local arch="$1"
  local ver dir
  ver="$(dpkg-query -W -f='${Version}' googletest)"
  dir="$CACHE/googletest-$ver-$arch"
  if [ ! -f "$dir/.done" ]; then
    echo "Building GoogleTest $ver for $arch..."
    rm -rf "$dir" "$CACHE/gt-build-$arch"
    cmake -S /usr/src/googletest -B "$CACHE/gt-build-$arch" -G Ninja \
      -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-$arch.cmake" \
      -DCMAKE_BUILD_TYPE=Release -DBUILD_GMOCK=OFF \
      -DCMAKE_INSTALL_PREFIX="$dir" >/dev/null
    cmake --build "$CACHE/gt-build-$arch" >/dev/null
    cmake --install "$CACHE/gt-build-$arch" >/dev/null
    rm -rf "$CACHE/gt-build-$arch"
    touch "$dir/.done"
  fi
  echo "$dir" > "$CACHE/gtest-current-$arch"
}

build_wx() { # arch
  local arch="$1"
  local ver dir src opts="static-unicode-baseadv-syszlib-v1"
  ver="$(apt-cache showsrc wxwidgets3.2 2>/dev/null | awk '/^Version:/{print $2; exit}')"
  [ -n "$ver" ] || { echo "wxwidgets3.2 source package not found" >&2; exit 1; }
  dir="$CACHE/wx-$ver-$arch-$opts"
  src="$CACHE/wx-src-$arch"
  if [ ! -f "$dir/.done" ]; then
    echo "Building wxWidgets $ver for MSW $arch (about 7 minutes, once)..."
    rm -rf "$dir" "$src"
    mkdir -p "$src"
    (cd "$src" && apt-get source -qq --download-only wxwidgets3.2 >/dev/null 2>&1 &&
       dpkg-source -q -x --skip-patches ./*.dsc src >/dev/null 2>&1)
    mkdir -p "$src/build"
    if ! (cd "$src/build" &&
       ../src/configure --host="$arch-w64-mingw32" --build="$(gcc -dumpmachine)" \
         --prefix="$dir" --disable-shared --enable-unicode --with-msw \
         --disable-debug_flag --with-zlib=sys \
         --without-libpng --without-libjpeg --without-libtiff --without-expat \
         --without-regex --without-liblzma --without-opengl \
         --disable-html --disable-xrc --disable-webview --disable-stc --disable-aui \
         --disable-richtext --disable-propgrid --disable-mediactrl --disable-ribbon \
         --disable-sockets --disable-url --disable-protocol \
         --disable-fs_inet --disable-webrequest --disable-svg --disable-gif \
         --disable-pcx --disable-iff --disable-pnm --disable-tga --disable-compat30 \
         CC="$arch-w64-mingw32-gcc-posix" CXX="$arch-w64-mingw32-g++-posix" \
         CXXFLAGS="-O2" CFLAGS="-O2" >"$CACHE/wx-configure-$arch.log" 2>&1 &&
       make -j"$(nproc)" >"$CACHE/wx-make-$arch.log" 2>&1 &&
       make install >"$CACHE/wx-install-$arch.log" 2>&1); then
      echo "wxWidgets build failed; see $CACHE/wx-*-$arch.log" >&2
      exit 1
    fi
    keep_wx_copyright "$dir" "$ver" "$src/src/debian/copyright"
    rm -rf "$src"
    touch "$dir/.done"
  elif [ ! -f "$dir/share/doc/wxwidgets3.2/copyright" ]; then
    # A toolkit built before its copyright file was kept: fetch the source
    # package once more for that file alone.
    echo "Fetching the copyright file of wxWidgets $ver..."
    rm -rf "$src"
    mkdir -p "$src"
    (cd "$src" && apt-get source -qq --download-only wxwidgets3.2 >/dev/null 2>&1 &&
       tar -xf ./*.debian.tar.* debian/copyright) ||
      { echo "could not fetch the wxwidgets3.2 source package" >&2; exit 1; }
    keep_wx_copyright "$dir" "$ver" "$src/debian/copyright"
    rm -rf "$src"
  fi
  echo "$dir" > "$CACHE/wx-current-$arch"
}

# The toolkit's licence travels in THIRD-PARTY-NOTICES.txt (cmake/MakeNotices.cmake),
# which reads it here, with the source package it was built from.
keep_wx_copyright() { # dir version copyright-file
  mkdir -p "$1/share/doc/wxwidgets3.2"
  cp "$3" "$1/share/doc/wxwidgets3.2/copyright"
  echo "wxwidgets3.2 $2" > "$1/share/doc/wxwidgets3.2/source"
}

# x86_64 first: the tests run on it, the i686 build only ships.
for arch in x86_64 i686; do
  build_gtest "$arch"
  build_wx "$arch"
done
echo "Dependencies ready (cache: $CACHE)"
