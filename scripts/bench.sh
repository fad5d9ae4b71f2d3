#!/usr/bin/env bash
# Builds an optimised tree and runs every benchmark; ends with one "goal" line per target.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export VANTREL_BUILD_DIR=${VANTREL_BUILD_DIR:-$root/build-release}
export VANTREL_BUILD_TYPE=Release
"$root/scripts/build.sh" --target benchmarks
"$VANTREL_BUILD_DIR/bin/run-benchmarks" "$@"
