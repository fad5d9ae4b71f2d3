#!/usr/bin/env bash
# The installed program, run headless from a temporary prefix as an analyst
# starts it: help and version without a display, a named file that is not
# there refused, the first start making the analyst's database from the
# shipped empty one, the second start reusing it, a command using that same
# database, the prefix never written.
# Usage: installed_program.sh <build dir> <cmake>
set -euo pipefail
build=$1
cmake=${2:-cmake}
work=$(mktemp -d)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
prefix=$work/usr
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

"$cmake" --install "$build" --prefix "$prefix" >"$work/install.log"
vantrel=$prefix/bin/vantrel
for f in bin/vantrel share/vantrel/Strain.mdb share/vantrel/StrainHelp.hlp \
  share/vantrel/StrainHelp/command-line.html share/vantrel/es/StrainHelp.hlp \
  share/vantrel/es/StrainHelp/command-line.html \
  share/applications/org.vantrel.Vantrel.desktop share/metainfo/org.vantrel.Vantrel.metainfo.xml \
  share/icons/hicolor/scalable/apps/vantrel.svg share/man/man1/vantrel.1.gz \
  share/doc/vantrel/copyright; do
  [ -f "$prefix/$f" ] || fail "not installed: $f"
done
for size in 16 32 48 64 128 256; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/vantrel.png
  # Width and height are the two big-endian words at bytes 16 and 20 of a PNG.
  got=$(od -An -tu1 -j16 -N8 "$icon" 2>/dev/null | awk '{print $3*256+$4 "x" $7*256+$8}')
  [ "$got" = "${size}x${size}" ] || fail "icon $size is $got"
done

# The program's folder is read-only, as under /usr/bin (root writes anyway,
# so the listing below is what proves nothing was written).
chmod -R a-w "$prefix"
listing() { (cd "$prefix" && find . -printf '%p %s %T@\n' | sort); }
before=$(listing)

home=$work/home
mkdir -p "$home"
run() { env -i PATH=/usr/bin:/bin HOME="$home" LANG=C.UTF-8 "$@"; }

# Help and version need no display: there is none here.
out=$(run QT_QPA_PLATFORM=xcb "$vantrel" --help 2>"$work/err") || fail "--help exited $?"
[[ $out == "Usage: vantrel [OPTION]... [FILE|URI]"* ]] || fail "--help printed: $out"
[ -s "$work/err" ] && fail "--help wrote to standard error: $(cat "$work/err")"
out=$(run QT_QPA_PLATFORM=xcb "$vantrel" --version) || fail "--version exited $?"
[[ $out == "vantrel "[0-9]*.[0-9]*.[0-9]* ]] || fail "--version printed: $out"

# A file that is not there is an error, and is not created.
status=0
run QT_QPA_PLATFORM=xcb "$vantrel" "$work/client.mdb" 2>"$work/err" || status=$?
[ "$status" = 1 ] || fail "a missing file exited $status"
grep -q "client.mdb: no such file" "$work/err" || fail "missing file message: $(cat "$work/err")"
[ -e "$work/client.mdb" ] && fail "the missing file was created"
status=0
run "$vantrel" --no-such-option 2>/dev/null || status=$?
[ "$status" = 2 ] || fail "an unknown option exited $status"

own=$home/.local/share/Vantrel/Strain.mdb
# Starts the program on the offscreen platform and waits until it has the
# database open; then ends it. Succeeds when it did open it.
start_and_open() {
  # Started directly, so that $! is the program itself.
  env -i PATH=/usr/bin:/bin HOME="$home" LANG=C.UTF-8 QT_QPA_PLATFORM=offscreen \
    "$vantrel" "$@" >"$work/run.log" 2>&1 &
  local pid=$! opened=1
  for _ in $(seq 1 300); do
    if ls -l "/proc/$pid/fd" 2>/dev/null | grep -q -- "-> $own$"; then opened=0; break; fi
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.2
  done
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  return $opened
}

start_and_open || fail "first start did not open $own: $(cat "$work/run.log")"
cmp -s "$own" "$prefix/share/vantrel/Strain.mdb" || fail "first start: not the shipped empty database"
[ -w "$own" ] || [ "$(id -u)" = 0 ] || fail "the analyst's database cannot be written"

# The analyst's work is there at the second start, untouched.
"$build/tools/vantrel-gen-db" "$work/work.mdb" 3 >/dev/null
cp "$work/work.mdb" "$own"
start_and_open || fail "second start did not open $own: $(cat "$work/run.log")"
cmp -s "$own" "$work/work.mdb" || fail "second start changed the analyst's database"

# A command uses the same database as the window: the analyst's three
# analyses, and no second data folder appears.
out=$(run "$vantrel" --export-csv "$work/all.csv" 2>"$work/err") || fail "--export-csv exited $?: $(cat "$work/err")"
[ "$out" = "3 analyses exported to \"$work/all.csv\"." ] || fail "--export-csv printed: $out"
[ "$(grep -c $'\r$' "$work/all.csv")" = 4 ] || fail "the CSV file is not the header and 3 rows"
found=$(cd "$home" && find . -mindepth 3 -maxdepth 3 -path './.local/share/*' | sort | tr '\n' ' ')
[ "$found" = "./.local/share/Vantrel " ] || fail "data folders after the export: $found"
cmp -s "$own" "$work/work.mdb" || fail "the export changed the analyst's database"

[ "$(listing)" = "$before" ] || fail "the installed tree was written: $(diff <(echo "$before") <(listing))"

if [ "$failures" -ne 0 ]; then echo "$failures failed"; exit 1; fi
echo "installed program: all checks passed"
