#!/usr/bin/env bash
# Sets up the machine, builds the app and runs a demonstration scenario on the simulated device.
# Usage: scripts/demo.sh [scenario file] [more vostrane options]; the default is scenarios/demo.jsonl.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target vostrane >/dev/null
scenario="${1:-scenarios/demo.jsonl}"
shift || true
exec build/default/bin/vostrane --scenario "$scenario" --pretty "$@"
