#!/usr/bin/env bash
# Builds Vantrel and starts it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VANTREL_BUILD_DIR:-$root/build}
"$root/scripts/build.sh" --target vantrel
exec "$build/bin/vantrel" "$@"
