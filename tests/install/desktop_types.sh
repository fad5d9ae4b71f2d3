#!/usr/bin/env bash
# Installs the Debian package on this machine and asks the desktop, as an
# ordinary user on a GNOME-like desktop, what opens which file: Vantrel opens
# its own databases (SQLite files named *.mdb, Strain.mdb among them) and no
# other SQLite file, Access files keep their type and are not taken over, and
# purging the package takes the type away again. Another SQLite program on
# the desktop stays the default for SQLite files.
# Needs root (or sudo without a password) and a machine without Vantrel
# installed; otherwise it is skipped.
# Usage: desktop_types.sh <build dir> <cpack> <make-db> <Access file>
set -euo pipefail
build=$1
cpack=$2
make_db=$3
access_file=$4
skip() { echo "SKIPPED: $*"; exit 77; }

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  sudo -n true 2>/dev/null || skip "installing a package needs root or sudo without a password"
  as_root=(sudo -n)
fi
if dpkg-query -W -f='${Status}' vantrel 2>/dev/null | grep -q 'install ok installed'; then
  skip "a vantrel package is installed already; it is left alone"
fi

work=$(mktemp -d)
installed=
cleanup() {
  if [ -n "$installed" ]; then
    "${as_root[@]}" apt-get purge -y -qq -o DPkg::Lock::Timeout=300 vantrel >/dev/null 2>&1 || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

"$cpack" --config "$build/CPackConfig.cmake" -B "$work/deb" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/deb/vantrel_*.deb)

# The analyst's files, and a home of an ordinary user who owns them.
home=$work/home
files=$home/files
mkdir -p "$files" "$home/.local/share/applications"
"$make_db" "$files/Strain.mdb" >/dev/null
cp "$files/Strain.mdb" "$files/client.mdb"
sqlite3 "$files/notes.sqlite" "CREATE TABLE note (text TEXT)"
cp "$access_file" "$files/old-access.mdb"
# Another program for SQLite files, as a desktop with a database browser has one.
cat >"$home/.local/share/applications/other-sqlite-browser.desktop" <<'EOF'
[Desktop Entry]
Type=Application
Name=Other SQLite Browser
Exec=true %f
MimeType=application/vnd.sqlite3;application/x-sqlite3;
EOF
# As a desktop does when a program is installed for one user.
update-desktop-database "$home/.local/share/applications"
user=nobody
group=$(id -gn nobody)
chown -R "$user:$group" "$home"
chmod 755 "$work"
as_user() {
  "${as_root[@]}" setpriv --reuid="$user" --regid="$group" --clear-groups \
    env -i PATH=/usr/bin:/bin HOME="$home" XDG_CURRENT_DESKTOP=GNOME LANG=C.UTF-8 "$@"
}
filetype() { as_user xdg-mime query filetype "$files/$1"; }
default_for() { as_user xdg-mime query default "$1"; }
gio_default() { as_user gio mime "$1" 2>&1 | sed -n 's/^Default application for .*: //p'; }
# The whole answer of gio, for the record, and its default alone.
show() {
  for type in application/vnd.sqlite3 application/x-vantrel-database application/vnd.ms-access; do
    as_user gio mime "$type" 2>&1 | sed 's/^/  /'
  done
  for f in Strain.mdb client.mdb notes.sqlite old-access.mdb; do
    echo "  $f: $(filetype "$f")"
  done
}

echo "before installing:"
show
[ "$(gio_default application/vnd.sqlite3)" = other-sqlite-browser.desktop ] ||
  fail "before: SQLite files do not open in the other program"

"${as_root[@]}" apt-get install -y -qq -o DPkg::Lock::Timeout=300 --no-install-recommends \
  "$deb" >"$work/install.log" 2>&1 || { cat "$work/install.log"; exit 1; }
installed=1
echo "installed $(basename "$deb"):"
show

for f in Strain.mdb client.mdb; do
  [ "$(filetype "$f")" = application/x-vantrel-database ] ||
    fail "$f is $(filetype "$f"), not a Vantrel database"
done
[ "$(filetype notes.sqlite)" = application/vnd.sqlite3 ] ||
  fail "notes.sqlite is $(filetype notes.sqlite)"
[ "$(filetype old-access.mdb)" = application/vnd.ms-access ] ||
  fail "an Access file is $(filetype old-access.mdb)"
for ask in default_for gio_default; do
  [ "$($ask application/x-vantrel-database)" = org.vantrel.Vantrel.desktop ] ||
    fail "$ask: Vantrel databases open in '$($ask application/x-vantrel-database)'"
  [ "$($ask application/vnd.sqlite3)" = other-sqlite-browser.desktop ] ||
    fail "$ask: SQLite files now open in '$($ask application/vnd.sqlite3)'"
done
# (Read whole before grep: grep -q ending early would fail the pipe.)
grep -q org.vantrel <<<"$(as_user gio mime application/vnd.sqlite3 2>&1)" &&
  fail "Vantrel is offered for every SQLite file"
[ "$(default_for application/vnd.ms-access)" = org.vantrel.Vantrel.desktop ] &&
  fail "Vantrel took the default for Access files"
# A Vantrel database can still be opened in the other SQLite program.
grep -q other-sqlite-browser.desktop <<<"$(as_user gio mime application/x-vantrel-database 2>&1)" ||
  fail "the other SQLite program is not offered for Vantrel databases"

"${as_root[@]}" apt-get purge -y -qq -o DPkg::Lock::Timeout=300 vantrel >"$work/purge.log" 2>&1 ||
  { cat "$work/purge.log"; exit 1; }
installed=
echo "purged:"
show
[ -e /usr/share/mime/packages/org.vantrel.Vantrel.xml ] && fail "the type stays after purging"
[ "$(filetype Strain.mdb)" = application/x-vantrel-database ] &&
  fail "Strain.mdb is still a Vantrel database after purging"
[ "$(default_for application/vnd.sqlite3)" = other-sqlite-browser.desktop ] ||
  fail "after purging, SQLite files open in '$(default_for application/vnd.sqlite3)'"

if [ "$failures" -ne 0 ]; then echo "$failures failed"; exit 1; fi
echo "desktop types: all checks passed"
