#!/usr/bin/env bash
# Builds the release twice, in two clean clones of the last commit at two
# different paths, and checks that the zips are byte for byte the same (and so
# dist/SHA256SUMS). Slow: two full release builds of both word sizes; not part
# of scripts/test.sh. Uncommitted changes are not in the clones.
#   scripts/check-reproducible.sh [work folder]   (default: a new folder in /tmp)
# The work folder is removed at the end when the builds agree, kept otherwise.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
WORK="${1:-$(mktemp -d /tmp/nimbar-repro.XXXXXX)}"
commit="$(git -C "$ROOT" rev-parse HEAD)"
echo "commit $commit ($(git -C "$ROOT" log -1 --format=%cI))"

"$ROOT/scripts/install-deps.sh" --no-tests
# Different path lengths, so that a build path left in a program shows.
clones=("$WORK/a" "$WORK/second-clone")
for clone in "${clones[@]}"; do
  rm -rf "$clone"
  git clone -q --no-local --no-checkout "$ROOT" "$clone"
  git -C "$clone" checkout -q --detach "$commit"
  echo "== release build in $clone"
  start=$SECONDS
  NIMBAR_BUILD_DIR="$clone/build" "$clone/scripts/release.sh" >"$clone.log" 2>&1 ||
    { echo "release build failed, see $clone.log" >&2; exit 1; }
  echo "   done in $((SECONDS - start)) s"
  sed 's/^/   /' "$clone/dist/SHA256SUMS"
done

status=0
a="${clones[0]}/dist" b="${clones[1]}/dist"
for file in $(cd "$a" && find . -type f | sort); do
  if cmp -s "$a/$file" "$b/$file"; then
    echo "same:    ${file#./}"
  else
    echo "DIFFERS: ${file#./}"
    status=1
  fi
done
if [ "$status" != 0 ]; then
  # Which files inside the zips differ.
  for zip in "$a"/*.zip; do
    name="$(basename "$zip")"
    mkdir -p "$WORK/unzip-a/$name" "$WORK/unzip-b/$name"
    (cd "$WORK/unzip-a/$name" && cmake -E tar xf "$zip")
    (cd "$WORK/unzip-b/$name" && cmake -E tar xf "$b/$name")
  done
  diff -rq "$WORK/unzip-a" "$WORK/unzip-b" || true
  echo "the builds differ; kept in $WORK"
  exit 1
fi

# No build path in the programs: neither the clone nor the dependency cache.
for clone in "${clones[@]}"; do
  for bin in "$clone"/build/release-*/bin/*.exe "$clone"/build/release-*/bin/*.dll; do
    for path in "$clone" "${NIMBAR_CACHE:-$HOME/.cache/nimbar}"; do
      if strings -a "$bin" | grep -q -F "$path"; then
        echo "build path $path in $bin:"
        strings -a "$bin" | grep -F "$path" | head -5
        status=1
      fi
    done
  done
done
[ "$status" = 0 ] || { echo "kept in $WORK"; exit 1; }
echo "reproducible: the zips of both word sizes are identical; no build path in the programs"
rm -rf "$WORK"
