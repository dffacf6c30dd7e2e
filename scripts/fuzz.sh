#!/usr/bin/env bash
# A long fuzz run of the three readers (command file, settings, language file).
# Usage: scripts/fuzz.sh [N] [SEED]   N inputs per reader (default 100000).
# Failing inputs are kept, minimised, in build/x64/fuzz; the figures of each
# run go to build/x64/fuzz/summary-SEED.txt. An input that hangs or crashes the
# process is kept as it is, shrunk in processes of its own, and the run goes on
# after it.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${NIMBAR_BUILD_DIR:-$ROOT/build}/x64"
N="${1:-100000}"
SEED="${2:-$(date +%s)}"

# The dependencies come from scripts/install-deps.sh (run by scripts/test.sh).
if [ ! -f "$BUILD/build.ninja" ]; then
  cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-x86_64.cmake" >/dev/null
fi
cmake --build "$BUILD" --target nbfuzz

KEEP="$BUILD/fuzz"
mkdir -p "$KEEP"
KEEP_WIN="Z:${KEEP//\//\\}"
SUMMARY="$KEEP/summary-$SEED.txt"
fuzz() { "$ROOT/scripts/wine-run.sh" "$BUILD/wineprefix" x86_64 "$BUILD/bin/nbfuzz.exe" "$@"; }

status=0
for reader in commands settings language; do
  first=0
  while [ "$first" -lt "$N" ]; do
    rm -f "$KEEP/last-stop.txt"
    rc=0
    fuzz run "$reader" $((N - first)) "$SEED" "$first" "$KEEP_WIN" | tee -a "$SUMMARY" || rc=$?
    [ "$rc" -eq 0 ] && break
    if [ "$rc" -eq 1 ]; then status=1; break; fi
    status=1
    if [ ! -f "$KEEP/last-stop.txt" ]; then
      echo "$reader: nbfuzz ended with $rc and left no input behind" | tee -a "$SUMMARY"
      break
    fi
    read -r _ index kind < "$KEEP/last-stop.txt"
    name="$reader-$SEED-$index-$kind"
    echo "$reader: input $index: $kind; shrinking it" | tee -a "$SUMMARY"
    fuzz minimise "$reader" "$KEEP_WIN\\$name.bin" "$KEEP_WIN\\$name-min.bin" | tee -a "$SUMMARY" || true
    first=$((index + 1))
  done
done
echo "seed $SEED, $N inputs per reader; figures in $SUMMARY"
exit $status
