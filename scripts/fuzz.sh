#!/usr/bin/env bash
# Builds the fuzz preset (clang, libFuzzer, address and undefined-behaviour sanitizers) and runs every
# fuzz target for the given number of seconds (default 60) on its seed corpus in fuzz/corpus/<target>/.
# New inputs collect in build/fuzz/corpus/<target>/, never in the repo; an input that breaks a target
# is kept as build/fuzz/crashes/<target>-crash-... and the script fails.
# Usage: scripts/fuzz.sh [seconds]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
seconds="${1:-60}"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"

export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
mkdir -p build/fuzz/crashes
failed=()
for source in fuzz/*Fuzz.cpp; do
  target="$(basename "$source" .cpp)"
  mkdir -p "build/fuzz/corpus/$target"
  echo "== fuzz $target for ${seconds}s"
  if ! "build/fuzz/bin/$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="build/fuzz/crashes/$target-" "build/fuzz/corpus/$target" "fuzz/corpus/$target" \
      >"build/fuzz/$target.log" 2>&1; then
    tail -n 60 "build/fuzz/$target.log" >&2
    failed+=("$target")
  else
    grep -E '^stat::number_of_executed_units|^stat::peak_rss_mb' "build/fuzz/$target.log" | tr '\n' ' '
    echo
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: ${failed[*]} failed (inputs in build/fuzz/crashes/)" >&2
  exit 1
fi
