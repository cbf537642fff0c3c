#!/usr/bin/env bash
# Set-up (packages only when missing), build, then every test. Ends with CTest's summary line.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-"$here/build"}
"$here/scripts/setup.sh" "$build"
"$here/scripts/check-format.sh"
export QT_QPA_PLATFORM=offscreen
export LC_ALL=C.UTF-8 LANG=C.UTF-8
jobs=$(nproc)
ctest --test-dir "$build" --output-on-failure --timeout 900 -j "$jobs"
