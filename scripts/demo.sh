#!/usr/bin/env bash
# Sets up the machine, builds the app and runs a demonstration scenario on the simulated device.
# Usage: scripts/demo.sh [scenario file] [more vostrane options]; the default is scenarios/demo.jsonl.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
# Quiet when all goes well; the whole build output when it does not.
if ! { cmake --preset default && cmake --build --preset default -j "$(nproc)" --target vostrane; } >"$log" 2>&1; then
  cat "$log" >&2
  echo "demo: the build failed (output above)" >&2
  exit 1
fi
scenario="${1:-scenarios/demo.jsonl}"
shift || true
exec build/default/bin/vostrane --scenario "$scenario" --pretty "$@"
