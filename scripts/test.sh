#!/usr/bin/env bash
# Sets up the machine, then builds and runs every test under each preset.
# Usage: scripts/test.sh [preset ...]; the default is all three, default asan tsan, followed by every
# fuzz target for 20 seconds (scripts/fuzz.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
fuzz=false
if [ $# -eq 0 ]; then
  set -- default asan tsan
  fuzz=true
fi
for preset in "$@"; do
  echo "== preset $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$(nproc)"
  ctest --preset "$preset"
done
if [ "$fuzz" = true ]; then
  echo "== fuzz targets, 20 seconds each"
  bash scripts/fuzz.sh 20
fi
