#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-sanitize/ (or $VANTREL_SANITIZE_BUILD_DIR) and runs every test that
# needs neither an X display nor the installed package. The first fault stops
# the test that met it, so a finding is a red test with its stack.
# Leak checking is off: Qt keeps its singletons to the end of the process,
# and every GUI test would report them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VANTREL_SANITIZE_BUILD_DIR:-$root/build-sanitize}
"$root/scripts/deps.sh"
if [ ! -f "$build/CMakeCache.txt" ]; then
  flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS="$flags -O1" -DCMAKE_C_FLAGS="$flags -O1" \
    -DCMAKE_EXE_LINKER_FLAGS="$flags" -DCMAKE_SHARED_LINKER_FLAGS="$flags"
fi
cmake --build "$build" --parallel "$(nproc)"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=0:halt_on_error=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
stop_test_server() {
  local dir_file="$build/postgres-test-dir.txt"
  [ -f "$dir_file" ] && "$root/scripts/pg-test-server.sh" stop "$(cat "$dir_file")" >/dev/null 2>&1
  return 0
}
trap stop_test_server EXIT
trap "exit 130" INT TERM
ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" --timeout 600 \
  -E '^(x11_|installed_program$|debian_package$|desktop_file_types$)'
