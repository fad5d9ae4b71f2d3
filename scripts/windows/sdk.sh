#!/usr/bin/env bash
# Builds the SDK of the Windows build (64-bit, MinGW-w64): Qt's modules Vantrel
# uses, SQLite, libpq with OpenSSL, and ICU, from Debian 12's own source
# packages and nothing else, with Debian's Qt as the host tools.
#
#   scripts/windows/sdk.sh          prints the SDK's folder (building it first if needed)
#
# The SDK lands in $VANTREL_SDK_CACHE (~/.cache/vantrel) as windows-sdk-<hash>,
# the hash taken over this script, its patches, the compiler's and the
# source packages' versions: a second run with nothing
# changed finds it (its READY file) and takes seconds. VANTREL_SDK_JOBS sets
# the parallel jobs (all cores by default). Progress goes to stderr, the
# folder alone to stdout.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
cache=${VANTREL_SDK_CACHE:-$HOME/.cache/vantrel}
jobs=${VANTREL_SDK_JOBS:-$(nproc)}
patches=$root/packaging/windows/sdk-patches
triplet=x86_64-w64-mingw32
# Debian 12's source packages the SDK is built from.
sources=(qt6-base qt6-shadertools qt6-charts qt6-multimedia sqlite3 openssl postgresql-15 icu)

say() { echo "sdk: $*" >&2; }
as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }
apt_locked() { as_root flock /tmp/vantrel-apt.lock "$@"; }

# apt-get source needs a deb-src entry; Debian 12 keeps its entries in deb822
# form, so one matching each "Types: deb" stanza is added beside them.
ensure_deb_src() {
  if grep -rqsE '^(deb-src|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    return
  fi
  local deb822=/etc/apt/sources.list.d/debian.sources
  [ -f "$deb822" ] || { say "no deb-src entry, and no $deb822 to copy one from"; exit 1; }
  say "adding deb-src entries (/etc/apt/sources.list.d/vantrel-deb-src.sources)"
  sed -e 's/^Types:.*/Types: deb-src/' "$deb822" |
    as_root tee /etc/apt/sources.list.d/vantrel-deb-src.sources
  apt_locked apt-get update -qq
}

ensure_deb_src
apt_locked "$root/scripts/deps.sh" windows >&2

# The exact versions apt-get source fetches, from the .dsc names it would get.
declare -A version
for p in "${sources[@]}"; do
  dsc_of() { apt-get source --print-uris -qq "$1" 2>/dev/null | awk '$2 ~ /\.dsc$/ { print $2; exit }'; }
  dsc=$(dsc_of "$p")
  if [ -z "$dsc" ]; then
    apt_locked apt-get update -qq
    dsc=$(dsc_of "$p")
  fi
  [ -n "$dsc" ] || { say "Debian serves no source package $p"; exit 1; }
  v=${dsc#"${p}_"}
  version[$p]=${v%.dsc}
done

hash=$({
  cat "$0"
  [ -d "$patches" ] && find "$patches" -type f | LC_ALL=C sort | xargs cat
  for p in "${sources[@]}"; do echo "$p ${version[$p]}"; done
  $triplet-g++-posix --version | head -n1
  dpkg-query -W -f='${Version}\n' qt6-base-dev-tools
} | sha256sum | cut -c1-16)
prefix=$cache/windows-sdk-$hash

if [ -f "$prefix/READY" ]; then
  echo "$prefix"
  exit 0
fi

mkdir -p "$cache"
exec 9>"$prefix.lock"
flock 9
if [ -f "$prefix/READY" ]; then
  echo "$prefix"
  exit 0
fi

# A run cut off part way goes on from the last finished step (its stamp in the
# work folder); the work folder goes once the SDK is READY.
work=$prefix.work
if [ ! -d "$work" ]; then
  rm -rf "$prefix"
fi
mkdir -p "$prefix" "$work/src"
start=$SECONDS
say "building $prefix with $jobs jobs"

step() { say "$1 ($(((SECONDS - start) / 60)) min $(((SECONDS - start) % 60)) s)"; }

fetch() { # fetch PACKAGE: unpacks it (Debian's patches applied, then ours), prints its folder
  local p=$1 d
  d=$(find "$work/src" -maxdepth 1 -mindepth 1 -type d -name "$p-*" | head -n1)
  if [ -z "$d" ]; then
    (cd "$work/src" && apt-get source -q "$p=${version[$p]}") >&2
    d=$(find "$work/src" -maxdepth 1 -mindepth 1 -type d -name "$p-*" | head -n1)
    if [ -d "$patches/$p" ]; then
      for f in "$patches/$p"/*.patch; do
        patch -d "$d" -p1 <"$f" >&2
      done
    fi
  fi
  echo "$d"
}

cross=(--host=$triplet CC=$triplet-gcc-posix CXX=$triplet-g++-posix AR=$triplet-ar
  RANLIB=$triplet-ranlib WINDRES=$triplet-windres)
# Debian's Qt CMake files, in its multiarch folder.
host_cmake=$(dirname /usr/lib/*/cmake/Qt6HostInfo)
# The CMake builds' toolchain, kept in the SDK (Vantrel's own,
# cmake/windows-toolchain.cmake,
# may change without the SDK being built again).
cat >"$prefix/toolchain.cmake" <<EOF
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER $triplet-gcc-posix)
set(CMAKE_CXX_COMPILER $triplet-g++-posix)
set(CMAKE_RC_COMPILER $triplet-windres)
set(CMAKE_FIND_ROOT_PATH "$prefix" /usr/$triplet)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
EOF
cmake_cross=(-G Ninja -DCMAKE_TOOLCHAIN_FILE="$prefix/toolchain.cmake" -DCMAKE_BUILD_TYPE=Release
  -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DQT_HOST_PATH=/usr
  -DQT_HOST_PATH_CMAKE_DIR="$host_cmake")

# SQLite: the amalgamation (made by the source tree's own tools, run here) as sqlite3.dll,
# with the options Debian builds its library with.
build_sqlite() {
  local src
  src=$(fetch sqlite3)
  mkdir -p "$work/sqlite-native"
  (cd "$work/sqlite-native" && "$src/configure" --disable-tcl && make sqlite3.c)
  local flags=(-O2 -fno-strict-aliasing -DSQLITE_SECURE_DELETE -DSQLITE_ENABLE_COLUMN_METADATA
    -DSQLITE_ENABLE_FTS3 -DSQLITE_ENABLE_FTS3_PARENTHESIS -DSQLITE_ENABLE_RTREE=1
    -DSQLITE_SOUNDEX=1 -DSQLITE_ENABLE_UNLOCK_NOTIFY -DSQLITE_OMIT_LOOKASIDE=1
    -DSQLITE_ENABLE_DBSTAT_VTAB -DSQLITE_ALLOW_ROWID_IN_VIEW -DSQLITE_ENABLE_UPDATE_DELETE_LIMIT=1
    -DSQLITE_ENABLE_LOAD_EXTENSION -DSQLITE_ENABLE_JSON1 -DSQLITE_LIKE_DOESNT_MATCH_BLOBS
    -DSQLITE_THREADSAFE=1 -DSQLITE_ENABLE_FTS3_TOKENIZER=1 -DSQLITE_USE_URI=1
    -DSQLITE_MAX_SCHEMA_RETRY=25 -DSQLITE_ENABLE_PREUPDATE_HOOK -DSQLITE_ENABLE_SESSION
    -DSQLITE_ENABLE_STMTVTAB -DSQLITE_MAX_VARIABLE_NUMBER=250000
    "-DSQLITE_API=__declspec(dllexport)")
  mkdir -p "$prefix/bin" "$prefix/lib" "$prefix/include"
  $triplet-gcc-posix "${flags[@]}" -shared -static-libgcc -o "$prefix/bin/sqlite3.dll" \
    -Wl,--out-implib,"$prefix/lib/libsqlite3.dll.a" "$work/sqlite-native/sqlite3.c"
  cp "$work/sqlite-native/sqlite3.h" "$src/src/sqlite3ext.h" "$prefix/include/" 2>/dev/null ||
    cp "$work/sqlite-native/sqlite3.h" "$prefix/include/"
}

# OpenSSL 3, for libpq's TLS: the libraries only.
build_openssl() {
  local src
  src=$(fetch openssl)
  mkdir -p "$work/openssl"
  (cd "$work/openssl" &&
    "$src/Configure" mingw64 --cross-compile-prefix=$triplet- --prefix="$prefix" --libdir=lib \
      shared no-tests no-engine no-legacy no-module no-dso no-comp no-ssl3 no-zlib \
      -static-libgcc &&
    make -j"$jobs" build_libs && make install_dev install_runtime_libs)
}

# ICU's common library (u_foldCase needs no data file): the data library is ICU's stub.
build_icu() {
  local src
  src=$(fetch icu)/source
  mkdir -p "$work/icu-native" "$work/icu/lib" "$work/icu/bin"
  (cd "$work/icu-native" && "$src/configure" --disable-tests --disable-samples --disable-extras \
    --disable-icuio --disable-layoutex --disable-tools && make config/icucross.mk config/icucross.inc)
  (cd "$work/icu" && "$src/configure" "${cross[@]}" --prefix="$prefix" \
    --with-cross-build="$work/icu-native" --with-data-packaging=archive --disable-tests \
    --disable-samples --disable-extras --disable-icuio --disable-layoutex --disable-tools \
    LDFLAGS=-static-libgcc LIBS=-static-libstdc++ &&
    make -j"$jobs" -C stubdata && make -j"$jobs" -C common &&
    make -C stubdata install && make -C common install)
}

# libpq with OpenSSL, and the headers a client includes.
build_libpq() {
  local src
  src=$(fetch postgresql-15)
  mkdir -p "$work/pq"
  (cd "$work/pq" && "$src/configure" "${cross[@]}" --prefix="$prefix" --with-ssl=openssl \
    --without-readline --without-zlib --without-icu --without-llvm --without-gssapi \
    --without-ldap CPPFLAGS="-I$prefix/include" LDFLAGS="-L$prefix/lib -static-libgcc" &&
    make -C src/include && make -j"$jobs" -C src/common &&
    make -j"$jobs" -C src/port &&
    make -j"$jobs" -C src/interfaces/libpq &&
    make -C src/include install && make -C src/interfaces/libpq install)
}

# Each step's output goes to its log; the end of the log is shown when it fails.
log=
exec 8>&2
trap 'rc=$?; if [ $rc -ne 0 ] && [ -n "$log" ]; then tail -n 60 "$log" >&8; say "failed: see $log" 2>&8; fi' EXIT
# Qt's base: Core Gui Widgets PrintSupport OpenGL (Charts wants it) Network
# and Concurrent (Multimedia wants them) and Test; no Sql (Vantrel talks to SQLite and libpq
# itself), no tools (Debian's run here), its own copies of zlib, PCRE2, libpng,
# libjpeg, HarfBuzz and FreeType (the offscreen platform, which tests use, draws
# with it). Debian's tarball has no wintab: no tablet events.
build_qtbase() {
  local src
  src=$(fetch qt6-base)
  cmake -S "$src" -B "$work/qtbase" "${cmake_cross[@]}" \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
    -DQT_BUILD_TOOLS_WHEN_CROSSCOMPILING=OFF \
    -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_xml=OFF \
    -DFEATURE_icu=OFF -DFEATURE_openssl=OFF -DFEATURE_tabletevent=OFF -DFEATURE_vulkan=OFF \
    -DFEATURE_fontconfig=OFF -DFEATURE_zstd=OFF -DFEATURE_brotli=OFF \
    -DFEATURE_gssapi=OFF -DFEATURE_libproxy=OFF -DFEATURE_glib=OFF \
    -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_libpng=OFF \
    -DFEATURE_system_jpeg=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_freetype=OFF \
    -DFEATURE_system_doubleconversion=OFF -DFEATURE_system_md4c=OFF
  cmake --build "$work/qtbase" --parallel "$jobs"
  cmake --install "$work/qtbase"
}

build_qtcharts() {
  local src
  src=$(fetch qt6-charts)
  cmake -S "$src" -B "$work/qtcharts" "${cmake_cross[@]}" \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF
  cmake --build "$work/qtcharts" --parallel "$jobs"
  cmake --install "$work/qtcharts"
}

# Qt Multimedia with its Windows Media Foundation backend (no GStreamer, no
# FFmpeg, no spatial audio). Its shaders are compiled by Debian's qsb. The
# libraries whose names FindWMF spells with capitals are named here (this
# file system minds the case).
build_qtmultimedia() {
  local src lib=/usr/$triplet/lib inc=/usr/$triplet/include h
  src=$(fetch qt6-multimedia)
  # Its Windows sources name some headers with capitals that MinGW-w64 and Qt
  # spell in lower case ("Mferror.h", "QUrl.h"): a header of each spelling
  # forwards to the real one.
  mkdir -p "$work/case-headers"
  grep -rhoE '#\s*include\s*[<"][A-Za-z0-9_]+\.h[>"]' "$src/src" | sed -E 's/.*[<"](.*)[>"]/\1/' |
    sort -u | while read -r h; do
      if [ "$h" != "${h,,}" ] && [ -z "$(find "$src" -name "$h" -print -quit)" ] && [ ! -e "$inc/$h" ] &&
        { [ -e "$inc/${h,,}" ] || compgen -G "$prefix/include/Qt*/${h,,}" >/dev/null; }; then
        echo "#include <${h,,}>" >"$work/case-headers/$h"
      fi
    done
  cmake -S "$src" -B "$work/qtmultimedia" "${cmake_cross[@]}" \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF \
    -DFEATURE_gstreamer=OFF -DFEATURE_ffmpeg=OFF -DFEATURE_spatialaudio=OFF -DFEATURE_wmf=ON \
    -DCMAKE_CXX_FLAGS="-isystem $work/case-headers" \
    -DWMF_MF_LIBRARY=$lib/libmf.a -DWMF_MFUUID_LIBRARY=$lib/libmfuuid.a \
    -DWMF_MFPLAT_LIBRARY=$lib/libmfplat.a -DWMF_MFCORE_LIBRARY=$lib/libmfcore.a \
    -DWMF_PROPSYS_LIBRARY=$lib/libpropsys.a \
    -DQt6ShaderTools_DIR="$host_cmake/Qt6ShaderTools"
  cmake --build "$work/qtmultimedia" --parallel "$jobs"
  cmake --install "$work/qtmultimedia"
}

run() { # run STEP: builds it unless its stamp says it is done
  if [ ! -f "$work/$1.done" ]; then
    step "$1"
    log=$work/$1.log
    "build_$1" >"$log" 2>&1
    log=
    touch "$work/$1.done"
  fi
}

for s in sqlite openssl icu libpq qtbase qtcharts qtmultimedia; do
  run "$s"
done

# Lean: no static copies of OpenSSL, no second libpq.dll, no symbol tables.
rm -f "$prefix/lib/libcrypto.a" "$prefix/lib/libssl.a" "$prefix/lib/libpq.dll"
find "$prefix/bin" "$prefix/plugins" -name '*.dll' -exec $triplet-strip --strip-unneeded {} +
{
  echo "Vantrel's Windows SDK, built $(date -u +%Y-%m-%dT%H:%MZ) in $((SECONDS - start)) s with $jobs jobs from:"
  for p in "${sources[@]}"; do echo "  $p ${version[$p]}"; done
} >"$prefix/READY.tmp"
mv "$prefix/READY.tmp" "$prefix/READY"
rm -rf "$work"
step "ready"
echo "$prefix"
