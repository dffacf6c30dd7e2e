#!/usr/bin/env bash
# Checks shipped 32-bit programs without running them: each is a PE32 Windows
# GUI image, and every DLL and function it imports exists among the exports of
# Wine's 32-bit Windows DLLs. Functions bound on first use are listed in the
# module definitions their import libraries were made from (--delayed).
#   scripts/check-imports.sh OBJDUMP WINE_DLL_FOLDER [--delayed DEF]... PROGRAM...
# OBJDUMP: the i686 MinGW objdump; WINE_DLL_FOLDER: Wine's i386-windows folder,
# or "auto" to look where Debian and other distributions put it.
set -euo pipefail
objdump="$1"; dlls="$2"; shift 2
delayed=()
while [ "${1:-}" = --delayed ]; do delayed+=("$2"); shift 2; done

if [ "$dlls" = auto ]; then
  dlls=""
  for candidate in /usr/lib/i386-linux-gnu/wine/i386-windows /usr/lib/wine/i386-windows \
                   /usr/lib32/wine/i386-windows /usr/lib/x86_64-linux-gnu/wine/i386-windows \
                   /opt/wine-*/lib/wine/i386-windows; do
    if [ -f "$candidate/kernel32.dll" ]; then dlls="$candidate"; break; fi
  done
  [ -n "$dlls" ] || { echo "Wine's 32-bit Windows DLLs not found (install wine32)"; exit 1; }
fi
[ $# -gt 0 ] || { echo "no programs given"; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
checked=0

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

exports_of() { # dll (lower case) -> file listing its exported names
  local list="$work/$1.exports"
  if [ ! -f "$list" ]; then
    "$objdump" -p "$dlls/$1" | awk '
      /^\[Ordinal\/Name Pointer\] Table/ { table = 1; next }
      table && /^\t\[ *[0-9]+\] / { sub(/^\t\[ *[0-9]+\] /, ""); print $1; next }
      table && !/^\t/ { table = 0 }' | sort -u > "$list"
  fi
  echo "$list"
}

for program in "$@"; do
  name="$(basename "$program")"
  [ -f "$program" ] || { fail "$name: missing"; continue; }
  headers="$("$objdump" -p "$program" 2>&1)" || { fail "$name: not a 32-bit x86 PE image"; continue; }
  grep -q "file format pei-i386" <<<"$headers" || fail "$name: not a 32-bit x86 PE image"
  grep -Eq "^Magic[[:space:]]+010b" <<<"$headers" || fail "$name: not PE32"
  grep -Eq "^Subsystem[[:space:]]+00000002" <<<"$headers" || fail "$name: not a Windows GUI image"

  # "dll function" per import; ordinal-only imports as "dll #ordinal".
  awk '
    /^\tDLL Name: / { dll = tolower($3); next }
    /^$/ { dll = "" }
    dll != "" && /^\t[0-9a-f]+\t/ {
      if (NF >= 3) print dll, $3; else if ($2 ~ /^[0-9]+$/) print dll, "#" $2
    }' <<<"$headers" > "$work/imports"
  [ -s "$work/imports" ] || fail "$name: no imports read"
  while read -r dll function; do
    checked=$((checked + 1))
    if [ ! -f "$dlls/$dll" ]; then
      fail "$name imports $dll, which Wine does not have"
      continue
    fi
    case "$function" in
      '#'*) continue ;; # by ordinal: the DLL's presence is what can be checked
    esac
    grep -qxF "$function" "$(exports_of "$dll")" ||
      fail "$name imports $dll!$function, which Wine's $dll does not export"
  done < "$work/imports"
  echo "$name: $(wc -l < "$work/imports") imports from $(cut -d' ' -f1 "$work/imports" | sort -u | wc -l) DLLs"
done

# A definition names its DLL ("LIBRARY x.dll") and then one function per line
# after EXPORTS (32-bit names carry "@argbytes", which the DLL's name lacks).
for def in "${delayed[@]}"; do
  [ -f "$def" ] || { fail "$def: missing"; continue; }
  dll="$(awk 'toupper($1) == "LIBRARY" { print tolower($2); exit }' "$def")"
  count=0
  if [ -z "$dll" ] || [ ! -f "$dlls/$dll" ]; then
    fail "$(basename "$def") binds ${dll:-no DLL}, which Wine does not have"
    continue
  fi
  while read -r function; do
    function="${function%@*}"
    checked=$((checked + 1)); count=$((count + 1))
    grep -qxF "$function" "$(exports_of "$dll")" ||
      fail "$(basename "$def") binds $dll!$function on first use, which Wine's $dll does not export"
  done < <(awk 'found && NF { print $1 } toupper($1) == "EXPORTS" { found = 1 }' "$def")
  echo "$(basename "$def"): $count functions bound on first use from $dll"
done

echo "Wine DLLs: $dlls"
if [ "$failures" -ne 0 ]; then
  echo "$failures problems in $checked imports"
  exit 1
fi
echo "all $checked imports found"
