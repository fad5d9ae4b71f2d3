#!/usr/bin/env bash
# Builds an optimised tree and runs every benchmark; ends with one "goal" line per target.
# The first run generates a 1,000,000-row Strain.mdb in the temporary folder
# (vantrel-bench/), which later runs reuse. Arguments go to run-benchmarks
# (--rows N, --file PATH).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export VANTREL_BUILD_DIR=${VANTREL_BUILD_DIR:-$root/build-release}
export VANTREL_BUILD_TYPE=Release
"$root/scripts/build.sh" --target benchmarks
status=0
"$VANTREL_BUILD_DIR/bench/run-benchmarks" "$@" || status=$?
# The browser window on its own generated table, of the default size.
"$VANTREL_BUILD_DIR/bench/run-browser-benchmark" || status=$?
# The text/number conversions, per call.
"$VANTREL_BUILD_DIR/bench/run-conversions-benchmark" || status=$?
exit $status
