#!/usr/bin/env bash
# Sets up the machine, then builds and runs every test under each preset.
# Usage: scripts/test.sh [preset ...]; the default is all three: default asan tsan.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
if [ $# -eq 0 ]; then set -- default asan tsan; fi
for preset in "$@"; do
  echo "== preset $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$(nproc)"
  ctest --preset "$preset"
done
