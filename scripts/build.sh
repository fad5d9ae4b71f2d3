#!/usr/bin/env bash
# Configures (once) and builds the project into build/ (or $VANTREL_BUILD_DIR).
# "build.sh --target package" builds only what the package holds (the
# program and its installed files, no test or benchmark) and writes the
# Debian package into the build folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VANTREL_BUILD_DIR:-$root/build}
"$root/scripts/deps.sh"
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=${VANTREL_BUILD_TYPE:-RelWithDebInfo}
fi
if [ "$*" = "--target package" ]; then
  # CMake's own package target builds everything first, the tests included.
  cmake --build "$build" --parallel "$(nproc)" --target vantrel install_files
  cd "$build" && exec cpack --config CPackConfig.cmake
fi
cmake --build "$build" --parallel "$(nproc)" "$@"
