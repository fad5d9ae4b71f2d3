#!/usr/bin/env bash
# Every tool of the project answers --help on standard output with exit
# status 0, and refuses an option it does not know with exit status 2 and a
# hint on standard error, without writing anything.
# Usage: tools_command_line.sh <source dir> <build dir>
set -euo pipefail
source=$1
build=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

tools=("$build/tools/vantrel-gen-db" "$build/tools/vantrel-make-db"
  "$build/tools/vantrel-make-icons" "bash $source/tools/check-splash-handover.sh")
if gcc -o "$work/handover-watch" "$source/tools/x11/handover-watch.c" -lX11 2>/dev/null; then
  tools+=("$work/handover-watch")
else
  echo "handover-watch not built (no gcc or libx11-dev): not checked"
fi

mkdir "$work/run"
for tool in "${tools[@]}"; do
  name=$(basename "${tool##* }")
  for help in --help -h; do
    status=0
    (cd "$work/run" && $tool "$help" >"$work/out" 2>"$work/err") || status=$?
    [ "$status" = 0 ] || fail "$name $help exited $status: $(cat "$work/err")"
    grep -qi '^usage: ' "$work/out" || fail "$name $help printed: $(head -3 "$work/out")"
    [ -s "$work/err" ] && fail "$name $help wrote to standard error: $(cat "$work/err")"
  done
  for wrong in --bogus --help=x; do
    status=0
    (cd "$work/run" && $tool "$wrong" out.mdb >"$work/out" 2>"$work/err") || status=$?
    [ "$status" = 2 ] || fail "$name $wrong exited $status"
    [ -s "$work/err" ] || fail "$name $wrong said nothing on standard error"
  done
  leftovers=$(ls -A "$work/run")
  [ -z "$leftovers" ] || fail "$name wrote files: $leftovers"
  rm -rf "${work:?}/run" && mkdir "$work/run"
done

if [ "$failures" -ne 0 ]; then echo "$failures failed"; exit 1; fi
echo "tools: all answer --help and refuse unknown options"
