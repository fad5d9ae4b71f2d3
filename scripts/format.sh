#!/usr/bin/env bash
# Formats C++ files with the project's .clang-format, with clang-format 14 only:
# another major version formats the same file differently.
#   scripts/format.sh FILE...    formats those files
#   scripts/format.sh --check    lists the tracked files that are not formatted (exit 1 if any)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
format=
for candidate in clang-format-14 clang-format; do
  if command -v "$candidate" >/dev/null &&
     "$candidate" --version | grep -q 'clang-format version 14\.'; then
    format=$candidate
    break
  fi
done
[ -n "$format" ] || { echo "format.sh: needs clang-format 14 (Debian 12: apt-get install clang-format-14)" >&2; exit 2; }

if [ "${1:-}" = "--check" ]; then
  cd "$root"
  unformatted=0
  while IFS= read -r file; do
    "$format" --dry-run -Werror "$file" >/dev/null 2>&1 || { echo "$file"; unformatted=1; }
  done < <(git ls-files '*.cpp' '*.h')
  exit $unformatted
fi
[ $# -gt 0 ] || { echo "usage: scripts/format.sh FILE... | --check" >&2; exit 2; }
"$format" -i "$@"
