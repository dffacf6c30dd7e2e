#!/usr/bin/env bash
# Runs a Windows test program under Wine with a slow drive: a FUSE mirror of a
# scratch folder (tests/support/slowfs) whose every file-system call first
# waits the delay the test sets, standing for a dead network share.
#
# Usage: with-slowdrive.sh program.exe [args...]
#   NIMBAR_WINEPREFIX  the Wine prefix (default: build/x64/wineprefix)
#   NIMBAR_ARCH        x86_64 (default) or i686
#   NB_SLOW_TIMEOUT    seconds before a hung program is killed (default 570,
#                      within CTest's 600)
#
# The program sees the drive as S: and as the folder C:\slowdrive, and gets:
#   NB_SLOW_DRIVE    S:
#   NB_SLOW_FOLDER   C:\slowdrive
#   NB_SLOW_BACKING  the mirrored folder itself, through Z: (never slow)
#   NB_SLOW_CONTROL  the delay file, through Z: ("<ms>[ <tag>]" and a newline;
#                    slowfs copies it to <control>.ack once taken)
#   NB_SLOW_LOG      the call log, through Z: ("<ms> <op> <path>" a line)
# The drive starts with delay 0. Whatever way the program ends, the delay is
# set to 0, the drive unmounted (lazily if busy) and the mapping removed. One
# run at a time per prefix (a lock); a run left behind by a killed wrapper is
# cleaned up by the next one.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
prefix="${NIMBAR_WINEPREFIX:-$ROOT/build/x64/wineprefix}"
arch="${NIMBAR_ARCH:-x86_64}"
work="$(dirname "$prefix")/slowdrive"
[ $# -ge 1 ] || { echo "usage: $0 program.exe [args...]" >&2; exit 2; }

fail() { echo "with-slowdrive: $*" >&2; exit 1; }

[ -e /dev/fuse ] || fail "no /dev/fuse: this machine cannot mount the slow drive"
command -v fusermount3 >/dev/null || fail "fusermount3 missing (Debian package fuse3; scripts/install-deps.sh)"
pkg-config --exists fuse3 2>/dev/null || fail "fuse3 development files missing (Debian package libfuse3-dev)"

mkdir -p "$work"
slowfs="$work/slowfs"
src="$ROOT/tests/support/slowfs/slowfs.c"
# Built again whenever its source differs from the one it was built from:
# work trees of other versions may share this folder.
if [ ! -x "$slowfs" ] || ! cmp -s "$src" "$slowfs.c"; then
  # shellcheck disable=SC2046
  gcc -O2 -Wall -Wextra -Werror -o "$slowfs.new" "$src" $(pkg-config --cflags --libs fuse3) -lpthread \
    || fail "could not build slowfs"
  cp "$src" "$slowfs.c.new"
  mv "$slowfs.new" "$slowfs"
  mv "$slowfs.c.new" "$slowfs.c"
fi

# Wine lists only the drives its server found when it started: S: is added
# to the list while the program runs (tests/support/slowfs/driveletter.c).
letter="$work/driveletter-$arch.exe"
lsrc="$ROOT/tests/support/slowfs/driveletter.c"
if [ ! -f "$letter" ] || [ "$lsrc" -nt "$letter" ]; then
  "$arch-w64-mingw32-gcc" -O2 -Wall -Werror -municode -o "$letter.new" "$lsrc" \
    || fail "could not build driveletter"
  mv "$letter.new" "$letter"
fi
wine_run() { "$ROOT/scripts/wine-run.sh" "$prefix" "$arch" "$@" 7>&-; }

# A run's folder: backing/, mnt/, control(.ack), log, owner (the wrapper's pid).
# Read from the mount table: a mount whose slowfs died fails every stat.
mounted() { awk -v m="$1" '$2 == m { found = 1 } END { exit !found }' /proc/self/mounts; }
unmount() { # mount point
  mounted "$1" || return 0
  fusermount3 -u "$1" 2>/dev/null || fusermount3 -uz "$1" 2>/dev/null || umount -l "$1" 2>/dev/null || true
}
remove_run() { # run folder
  local run="$1"
  [ -f "$run/control" ] && echo 0 >"$run/control" # wakes calls still waiting
  unmount "$run/mnt"
  local pid
  pid="$(cat "$run/slowfs.pid" 2>/dev/null || true)"
  # Only our slowfs, never a process that took over its id.
  if [ -n "$pid" ] && grep -qF "$run/mnt" "/proc/$pid/cmdline" 2>/dev/null; then
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null || true
  fi
  if mounted "$run/mnt"; then
    echo "with-slowdrive: $run/mnt still mounted" >&2
    return 1
  fi
  rm -rf --one-file-system "$run"
}
listed=""
unmap() {
  local link
  if [ -n "$listed" ]; then
    wine_run "$letter" remove S: >/dev/null 2>&1 || echo "with-slowdrive: S: is still listed" >&2
    listed=""
  fi
  for link in "$prefix/dosdevices/s:" "$prefix/drive_c/slowdrive"; do
    if [ -L "$link" ]; then rm -f "$link"; fi
  done
}

exec 7>"$work/lock"
flock -w 600 7 || fail "another slow drive run holds $work/lock"
for old in "$work"/run.*; do
  [ -d "$old" ] || continue
  owner="$(cat "$old/owner" 2>/dev/null || echo 0)"
  if [ "$owner" = 0 ] || ! kill -0 "$owner" 2>/dev/null; then
    echo "with-slowdrive: removing a run left behind: $old" >&2
    remove_run "$old" || true
  fi
done

run="$(mktemp -d "$work/run.XXXXXX")"
echo $$ >"$run/owner"
mkdir "$run/backing" "$run/mnt"
echo 0 >"$run/control"
: >"$run/log"

program_pid=""
cleanup() {
  local rc=$?
  trap - EXIT INT TERM HUP
  if [ -n "$program_pid" ] && kill -0 "$program_pid" 2>/dev/null; then
    kill -TERM "$program_pid" 2>/dev/null || true
  fi
  echo 0 >"$run/control" # calls still waiting end now
  unmap
  remove_run "$run" || rc=1
  exit "$rc"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

"$slowfs" "$run/backing" "$run/mnt" "$run/control" "$run/log" -f 7>&- &
echo $! >"$run/slowfs.pid"
for _ in $(seq 1 100); do
  mounted "$run/mnt" && break
  kill -0 "$(cat "$run/slowfs.pid")" 2>/dev/null || break
  sleep 0.05
done
mounted "$run/mnt" || fail "slowfs did not mount $run/mnt"

# The prefix is made on first use; the drive is mapped into it.
if [ ! -f "$prefix/.nimbar-ready" ]; then
  wine_run cmd /c exit 0 >/dev/null 2>&1 || true
fi
[ -d "$prefix/dosdevices" ] || fail "no Wine prefix at $prefix"
unmap
ln -s "$run/mnt" "$prefix/dosdevices/s:"
ln -s "$run/mnt" "$prefix/drive_c/slowdrive"

winpath() { printf 'Z:%s' "${1//\//\\}"; }
# The server keeps S: listed only while it runs: it must outlive the program.
WINEPREFIX="$prefix" wineserver -p 60 </dev/null >/dev/null 2>&1 7>&- || true
listed=1
# Wine's own processes that a run starts (services, devices) live on with the
# wineserver: none of them may hold the caller's output open (CTest waits for
# it to close), so what runs under Wine writes to files here.
wine_run "$letter" add S: "$(winpath "$run/mnt")" >"$run/letter.out" 2>&1 ||
  { cat "$run/letter.out" >&2; fail "could not list S: among the drives"; }
export NB_SLOW_DRIVE='S:'
export NB_SLOW_FOLDER='C:\slowdrive'
NB_SLOW_BACKING="$(winpath "$run/backing")"
NB_SLOW_CONTROL="$(winpath "$run/control")"
NB_SLOW_LOG="$(winpath "$run/log")"
export NB_SLOW_BACKING NB_SLOW_CONTROL NB_SLOW_LOG

timeout -k 10 "${NB_SLOW_TIMEOUT:-570}" \
  "$ROOT/scripts/wine-run.sh" "$prefix" "$arch" "$@" 7>&- >"$run/program.out" 2>&1 &
program_pid=$!
set +e
wait "$program_pid"
status=$?
set -e
program_pid=""
cat "$run/program.out"
[ "$status" = 124 ] && echo "with-slowdrive: killed after ${NB_SLOW_TIMEOUT:-570} s" >&2
exit "$status"
