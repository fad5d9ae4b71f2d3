#!/usr/bin/env bash
# Builds everything and runs every test, headless.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VANTREL_BUILD_DIR:-$root/build}
"$root/scripts/build.sh"
export QT_QPA_PLATFORM=offscreen
# CTest stops the tests' PostgreSQL server itself; this also stops it when the
# run is interrupted.
stop_test_server() {
  local dir_file="$build/postgres-test-dir.txt"
  [ -f "$dir_file" ] && "$root/scripts/pg-test-server.sh" stop "$(cat "$dir_file")" >/dev/null 2>&1
  return 0
}
trap stop_test_server EXIT
trap "exit 130" INT TERM
ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" --timeout 300
