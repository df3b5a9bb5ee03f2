#!/usr/bin/env bash
# Runs every benchmark program that the bench build produced. Those that show frames on a real
# screen run under a virtual X server of their own when there is no display (the others need none,
# or start one themselves).
set -euo pipefail
dir=${1:-build-bench}
needs_screen=(bench_ui)
found=0
for b in "$dir"/bench/bench_*; do
  [[ -x "$b" ]] || continue
  found=1
  name=$(basename "$b")
  echo "== $name"
  if [[ -z "${DISPLAY:-}" && " ${needs_screen[*]} " == *" $name "* ]] && command -v xvfb-run >/dev/null; then
    xvfb-run -a -s "-screen 0 1024x768x24" "$b"
  else
    "$b"
  fi
done
[[ $found -eq 1 ]] || echo "no benchmarks built"
