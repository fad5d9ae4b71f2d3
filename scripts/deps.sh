#!/usr/bin/env bash
# Installs the Debian packages the project needs, and nothing when they are all there.
# Works as root or through sudo. "deps.sh fuzz" adds what scripts/fuzz.sh needs,
# "deps.sh windows" what the Windows build (scripts/build-windows.sh) needs.
set -euo pipefail

packages=(
  cmake g++ ninja-build
  clang-format # the formatting check CI runs (14 on Debian 12)
  qt6-base-dev libgl-dev
  qt6-svg-dev # the icon theme's sizes are rendered from the scalable icon
  qt6-charts-dev libqt6opengl6-dev # the Revised Strain Index window's charts (they need OpenGL's CMake files)
  libxcb1-dev # the splash clears its name on X; the browser benchmark watches the X server
  libsqlite3-dev
  libicu-dev # Unicode case folding for the find
  libpq-dev postgresql
  pkg-config mdbtools-dev
  mdbtools # mdb-export, which the Access reader's tests compare with
  libgtest-dev
  fonts-liberation
  poppler-utils
  locales # the definitions tests compile a US and a Spanish locale from
  # the translations: lupdate and lrelease, their CMake functions, and Qt's own Spanish
  qt6-l10n-tools qt6-tools-dev qt6-translations-l10n
  sqlite3 # the shell the CSV export benchmark runs beside
  dpkg-dev desktop-file-utils appstream lintian
  # the installed package as a desktop and a shell see it
  shared-mime-info libglib2.0-bin xdg-utils bash-completion
  # an X display of their own for the tests and benchmarks of painted windows
  xvfb openbox xdotool x11-utils x11-xserver-utils libx11-dev
  imagemagick # import: screenshots of the display, for the tests that keep them
  # the accessibility bus, read as a screen reader reads it
  dbus at-spi2-core python3-pyatspi
  # the timing window plays a task's video through Qt Multimedia's GStreamer backend,
  # with the codecs of common camera and phone files
  qt6-multimedia-dev gstreamer1.0-plugins-good gstreamer1.0-libav
  ffmpeg # makes the clips the timing tests step through, at test time
  # the video decoder the motion suggestion reads frames through (its headers; the
  # codecs above, and the demuxers and converters of plugins-base)
  libgstreamer1.0-dev libgstreamer-plugins-base1.0-dev gstreamer1.0-plugins-base
)
if [ "${1:-}" = fuzz ]; then
  # clang with libFuzzer and the sanitizer runtimes
  packages+=(clang libclang-rt-dev)
fi
if [ "${1:-}" = windows ]; then
  packages+=(
    g++-mingw-w64-x86-64-posix # the cross compiler, with std::thread (posix threads)
    dpkg-dev # apt-get source unpacks the Debian sources the SDK is built from
    # Qt's host tools for the cross build: moc, rcc, uic, qsb (Multimedia's shaders)
    qt6-base-dev-tools qt6-shader-baker qt6-shadertools-dev
    nsis # makensis writes the installer
    wine wine64 # runs the cross-built tests, the installer and the program
  )
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "Need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  as_root=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
