#!/usr/bin/env bash
# Builds the Debian package and checks what an analyst's machine gets: the
# files in their places, dependencies taken from the linked libraries, and
# the desktop entry, the AppStream metainfo and the package accepted by their
# validators (lintian: no error).
# Usage: debian_package.sh <build dir> <cpack>
set -euo pipefail
build=$1
cpack=${2:-cpack}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

"$cpack" --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/vantrel_*.deb)
echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes"

contents=$(dpkg-deb -c "$deb" | awk '{print $NF}')
for f in ./usr/bin/vantrel ./usr/share/vantrel/Strain.mdb ./usr/share/vantrel/StrainHelp.hlp \
  ./usr/share/vantrel/StrainHelp/analyse-task.html ./usr/share/vantrel/es/StrainHelp.hlp \
  ./usr/share/vantrel/es/StrainHelp/analyse-task.html \
  ./usr/share/applications/org.vantrel.Vantrel.desktop \
  ./usr/share/metainfo/org.vantrel.Vantrel.metainfo.xml \
  ./usr/share/icons/hicolor/scalable/apps/vantrel.svg ./usr/share/man/man1/vantrel.1.gz \
  ./usr/share/doc/vantrel/copyright ./usr/share/doc/vantrel/changelog.gz; do
  grep -qx -- "$f" <<<"$contents" || fail "not in the package: $f"
done
for size in 16 32 48 64 128 256; do
  f=./usr/share/icons/hicolor/${size}x${size}/apps/vantrel.png
  grep -qx -- "$f" <<<"$contents" || fail "not in the package: $f"
done
grep -q '/tests/\|gtest\|bench' <<<"$contents" && fail "test or benchmark files in the package"

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for lib in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6 \
  libsqlite3-0 qt6-qpa-plugins; do
  grep -q "\b$lib\b" <<<"$depends" || fail "Depends lacks $lib"
done
[ "$(dpkg-deb -f "$deb" Package)" = vantrel ] || fail "package name"
description=$(dpkg-deb -f "$deb" Description)
[ "$(wc -l <<<"$description")" -ge 4 ] || fail "no extended description: $description"
grep -q '^ *;' <<<"$description" && fail "description lines start with a list separator"

dpkg-deb -x "$deb" "$work/root"
desktop-file-validate "$work/root/usr/share/applications/org.vantrel.Vantrel.desktop" ||
  fail "desktop-file-validate"
appstreamcli validate --no-net --explain \
  "$work/root/usr/share/metainfo/org.vantrel.Vantrel.metainfo.xml" || fail "appstreamcli validate"
lintian --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1 || true
cat "$work/lintian.log"
grep -q '^E: ' "$work/lintian.log" && fail "lintian reports errors"

if [ "$failures" -ne 0 ]; then echo "$failures failed"; exit 1; fi
echo "debian package: all checks passed"
