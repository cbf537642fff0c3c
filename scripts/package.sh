#!/usr/bin/env bash
# Builds the Debian package build/sendora_<version>_amd64.deb with CPack: the programs, the data folder, the
# desktop entry, icons, metainfo and man pages, installed under /usr. The dependencies on linked libraries are
# computed by dpkg-shlibdeps; see dist/CMakeLists.txt for the rest.
# Usage: scripts/package.sh [BUILD_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$here/build"}
"$here/scripts/setup.sh" "$build"
rm -f "$build"/sendora_*.deb
(cd "$build" && cpack -G DEB -B "$build" >"$build/cpack.log" 2>&1) || { cat "$build/cpack.log"; exit 1; }
ls "$build"/sendora_*.deb
