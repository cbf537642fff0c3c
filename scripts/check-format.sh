#!/usr/bin/env bash
# Fails when a tracked C++ file does not follow the project's .clang-format. The tree was formatted as a
# whole once, so any line this reports is a line changed since without formatting.
# Usage: scripts/check-format.sh   (run `clang-format -i FILE` on what it names)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
if ! command -v clang-format >/dev/null; then
  echo "clang-format is missing (scripts/setup.sh installs it)" >&2
  exit 1
fi
if [ -d .git ] && command -v git >/dev/null; then
  mapfile -t files < <(git ls-files '*.cpp' '*.h')
else
  mapfile -t files < <(find src tests bench tools -name '*.cpp' -o -name '*.h' 2>/dev/null)
fi
bad=()
for f in "${files[@]}"; do
  [ -f "$f" ] || continue
  if ! clang-format --dry-run --Werror "$f" >/dev/null 2>&1; then
    bad+=("$f")
  fi
done
if [ ${#bad[@]} -gt 0 ]; then
  echo "Not formatted with the project's .clang-format (${#bad[@]} files):" >&2
  for f in "${bad[@]}"; do
    clang-format --dry-run "$f" 2>&1 | grep -m3 'warning:' >&2 || true
  done
  exit 1
fi
echo "Formatting: ${#files[@]} files follow .clang-format"
