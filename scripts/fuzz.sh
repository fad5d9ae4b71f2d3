#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) and runs each for a bounded time.
#   scripts/fuzz.sh [seconds per target, default 60] [target ...]
# New inputs go to a work folder, not into the tree; a failure leaves the
# input that caused it there (crash-*) and makes the script fail. Add such an
# input to fuzz/corpus/<target>/ once fixed, so the test run replays it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
shift || true
build=${VANTREL_FUZZ_BUILD_DIR:-$root/build-fuzz}
work=${VANTREL_FUZZ_WORK_DIR:-$build/work}
targets=("$@")
[ ${#targets[@]} -eq 0 ] &&
  targets=(ParseLeadingNumberFuzz ParseWholeNumberFuzz NumberToTextFuzz LikePatternFuzz
    AccessReaderFuzz)

"$root/scripts/deps.sh" fuzz
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root/fuzz" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build" --parallel "$(nproc)"

failed=()
for target in "${targets[@]}"; do
  corpus="$work/$target/corpus"
  mkdir -p "$corpus"
  echo "== $target: ${seconds}s"
  rm -f "$work/$target"/crash-* "$work/$target"/leak-* "$work/$target"/timeout-*
  status=0
  (cd "$work/$target" &&
    "$build/$target" -max_total_time="$seconds" -max_len=1024 -timeout=10 \
      -print_final_stats=1 "$corpus" "$root/fuzz/corpus/$target") >"$work/$target/log.txt" 2>&1 ||
    status=$?
  grep -E 'stat::number_of_executed_units|SUMMARY|check failed' "$work/$target/log.txt" || true
  if [ "$status" != 0 ]; then
    failed+=("$target")
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "Failed: ${failed[*]} (see $work/<target>/log.txt and crash-* there)" >&2
  exit 1
fi
echo "All fuzz targets ran ${seconds}s each without a failure."
