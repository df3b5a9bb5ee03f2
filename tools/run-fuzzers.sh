#!/usr/bin/env bash
# Runs each libFuzzer target for a short while over its corpus (FUZZ_SECONDS, default 60).
set -euo pipefail
dir=${1:-build-fuzz}
seconds=${FUZZ_SECONDS:-60}
for f in "$dir"/fuzz/fuzz_*; do
  [[ -x "$f" ]] || continue
  name=$(basename "$f")
  corpus="fuzz/corpus/${name#fuzz_}"
  mkdir -p "$corpus"
  echo "== $name ($seconds s)"
  "$f" -max_total_time="$seconds" "$corpus"
done
