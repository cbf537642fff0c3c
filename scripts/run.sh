#!/usr/bin/env bash
# Set-up (packages only when missing), build, then start the program. The program home defaults to
# ~/.local/share/sendora and is created on first start, embedded databases included; pass --home DIR to
# use another folder.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-"$here/build"}
"$here/scripts/setup.sh" "$build"
exec "$build/src/app/sendora" "$@"
