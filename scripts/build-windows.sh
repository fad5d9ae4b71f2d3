#!/usr/bin/env bash
# Cross-builds Vantrel for 64-bit Windows into build-windows/ (or
# $VANTREL_WINDOWS_BUILD_DIR) and writes, beside it:
#   build-windows/Vantrel-<version>-setup.exe      the installer (NSIS)
#   build-windows/Vantrel-<version>-portable.zip   the same files to unpack
#                                                  anywhere, the database beside
#                                                  the program
# The SDK comes from scripts/windows/sdk.sh (built on the first run, cached
# afterwards). VANTREL_WINDOWS_TESTS=ON builds the tests too (ctest runs them
# under Wine); further arguments go to cmake --build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VANTREL_WINDOWS_BUILD_DIR:-$root/build-windows}
triplet=x86_64-w64-mingw32
jobs=${VANTREL_JOBS:-$(nproc)}

sdk=$(VANTREL_SDK_JOBS=${VANTREL_SDK_JOBS:-$jobs} "$root/scripts/windows/sdk.sh")
echo "Windows SDK: $sdk"

# Configured again each time (quick when nothing changed), from scratch when
# the SDK is another one: what CMake found in the old one must not stay.
fresh=()
if [ -f "$build/CMakeCache.txt" ] &&
  [ "$(sed -n 's/^VANTREL_WINDOWS_SDK:[A-Z]*=//p' "$build/CMakeCache.txt")" != "$sdk" ]; then
  fresh=(--fresh)
fi
# The program's folder holds the DLLs, share/vantrel the empty database and
# the help (what the program looks for when installed).
cmake "${fresh[@]}" -S "$root" -B "$build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/windows-toolchain.cmake" -DVANTREL_WINDOWS_SDK="$sdk" \
  -DCMAKE_BUILD_TYPE=${VANTREL_BUILD_TYPE:-Release} -DBUILD_TESTING=${VANTREL_WINDOWS_TESTS:-OFF} \
  -DCMAKE_INSTALL_BINDIR=. -DCMAKE_INSTALL_DATADIR=share >/dev/null
cmake --build "$build" --parallel "$jobs" "$@"

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
stage=$build/stage
rm -rf "$stage"
mkdir -p "$stage/share/vantrel" "$stage/plugins" "$stage/translations"

# The program, Qt's plugins it loads, and every DLL they import that is not
# Windows' own: found by reading their import tables, in the SDK and in
# MinGW's runtime.
cp "$build/bin/vantrel.exe" "$stage/"
for plugin in platforms/qwindows styles/qwindowsvistastyle imageformats/qjpeg \
  imageformats/qgif imageformats/qico multimedia/windowsmediaplugin; do
  if [ -f "$sdk/plugins/$plugin.dll" ]; then
    mkdir -p "$stage/plugins/$(dirname "$plugin")"
    cp "$sdk/plugins/$plugin.dll" "$stage/plugins/$plugin.dll"
  fi
done
search=("$sdk/bin" /usr/lib/gcc/$triplet/*-posix /usr/$triplet/lib)
imports() { $triplet-objdump -p "$1" | sed -n 's/^\s*DLL Name: //p'; }
queue=("$stage/vantrel.exe" "$stage"/plugins/*/*.dll)
declare -A seen
while [ ${#queue[@]} -gt 0 ]; do
  file=${queue[0]}
  queue=("${queue[@]:1}")
  for dll in $(imports "$file"); do
    key=${dll,,}
    [ -n "${seen[$key]:-}" ] && continue
    seen[$key]=1
    for dir in "${search[@]}"; do
      found=$(find "$dir" -maxdepth 1 -iname "$dll" -print -quit)
      if [ -n "$found" ]; then
        cp "$found" "$stage/"
        queue+=("$stage/$(basename "$found")")
        break
      fi
    done
  done
done
# MinGW's runtime DLLs come with their symbols (libstdc++ is 23 MB with them).
find "$stage" \( -name '*.dll' -o -name '*.exe' \) -exec $triplet-strip --strip-unneeded {} +
printf '[Paths]\nPrefix=.\nPlugins=plugins\nTranslations=translations\n' >"$stage/qt.conf"
# Qt's own texts in Spanish (Debian's, the same files on every platform).
for qm in /usr/share/qt6/translations/qtbase_es.qm /usr/share/qt6/translations/qtmultimedia_es.qm; do
  [ -f "$qm" ] && cp "$qm" "$stage/translations/"
done
cp "$build/packaging/Strain.mdb" "$stage/share/vantrel/"
cp -r "$build/bin/StrainHelp.hlp" "$build/bin/StrainHelp" "$build/bin/es" "$stage/share/vantrel/"
cp "$root/resources/icons/vantrel.ico" "$stage/"
cp "$root/packaging/copyright" "$stage/copyright.txt"

# The installer: the File and Delete lines of exactly what the stage holds.
lists=$build/nsis
rm -rf "$lists"
mkdir -p "$lists"
(
  cd "$stage"
  find . -mindepth 1 -type d | sort | while read -r d; do
    d=${d#./}
    echo "CreateDirectory \"\$INSTDIR\\${d//\//\\}\""
  done
  find . -type f | sort | while read -r f; do
    f=${f#./}
    dir=$(dirname "$f")
    if [ "$dir" = . ]; then
      echo "SetOutPath \"\$INSTDIR\""
    else
      echo "SetOutPath \"\$INSTDIR\\${dir//\//\\}\""
    fi
    echo "File \"$stage/$f\""
  done
  echo "SetOutPath \"\$INSTDIR\""
) >"$lists/files.nsh"
(
  cd "$stage"
  find . -type f | sort | while read -r f; do
    f=${f#./}
    echo "Delete \"\$INSTDIR\\${f//\//\\}\""
  done
  find . -mindepth 1 -type d | sort -r | while read -r d; do
    d=${d#./}
    echo "RMDir \"\$INSTDIR\\${d//\//\\}\""
  done
) >"$lists/unfiles.nsh"
installed_kb=$(du -sk "$stage" | cut -f1)
setup=$build/Vantrel-$version-setup.exe
makensis -V2 -DVERSION="$version" -DSTAGE="$stage" -DFILES="$lists" -DOUTFILE="$setup" \
  -DINSTALLED_KB="$installed_kb" "$root/packaging/windows/vantrel.nsi"

# The portable copy: everything in one folder, the empty database and the
# help beside the program (which then keeps its analyses there).
portable=$build/portable/Vantrel-$version
rm -rf "$build/portable"
mkdir -p "$portable"
cp -r "$stage"/. "$portable/"
mv "$portable"/share/vantrel/* "$portable/"
rm -r "$portable/share"
zip=$build/Vantrel-$version-portable.zip
rm -f "$zip"
(cd "$build/portable" && cmake -E tar cf "$zip" --format=zip "Vantrel-$version")

echo "Installer: $setup ($(du -h "$setup" | cut -f1)), installed ${installed_kb} KB"
echo "Portable:  $zip ($(du -h "$zip" | cut -f1))"
