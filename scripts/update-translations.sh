#!/usr/bin/env bash
# Brings translations/*.ts up to date with the texts in the code (lupdate), keeping
# what is translated; texts no longer in the code are dropped. Run after adding or
# changing a text, then translate what Qt Linguist shows as unfinished. The
# layers without Qt (src/data, src/access) mark their texts with
# VANTREL_TRANSLATE_NOOP, which the target's lupdate call takes for
# QT_TRANSLATE_NOOP (-tr-function-alias in src/forms/CMakeLists.txt).
# Usage: scripts/update-translations.sh [build folder, ./build by default]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cmake --build "$build" --target update_translations
