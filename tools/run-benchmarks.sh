#!/usr/bin/env bash
# Runs every benchmark program that the bench build produced, and fails at the end when one of them
# did (a benchmark that stopped with an error exits non-zero). Those that show frames on a real
# screen run under a virtual X server of their own when there is no display (the others need none,
# or start one themselves). Arguments after the build folder go to every benchmark program
# (--benchmark_min_time=0.1 for a short run).
#
# With --smoke first (make bench-smoke) it runs only the benchmarks that start the suite's programs
# on a virtual X server, one short benchmark of each on a small home: a start that is no longer seen
# fails CI instead of going unnoticed until the next `make bench`.
set -euo pipefail
smoke=0
if [[ "${1:-}" == --smoke ]]; then
  smoke=1
  shift
fi
dir=${1:-build-bench}
shift || true
needs_screen=(bench_ui)
# program|benchmarks (a filter)|environment: each program that starts the suite's programs, with the
# shortest of its benchmarks that still starts one program after another.
smoke_runs=(
  "bench_zolt_start|BM_StartToFirstFrameWithHomeDatabase|TARVIK_HOME_SCALE=0.01"
  "bench_zolt_database|BM_LaterStartAndEndOverAMillionEntries/0/|TARVIK_HOME_SCALE=0.01"
  "bench_feedback_start|BM_StartToDialogShown/|"
  "bench_idle_programs|BM_IdleFeedback/|TARVIK_IDLE_SECONDS=1"
  "bench_programs_present|BM_ResidentAfterWaiting/program:1/presenting:1/|TARVIK_PRESENT_SECONDS=1"
)
failed=()

if [[ $smoke -eq 1 ]]; then
  for run in "${smoke_runs[@]}"; do
    IFS='|' read -r name filter environment <<<"$run"
    echo "== $name ($filter${environment:+, $environment})"
    if [[ ! -x "$dir/bench/$name" ]]; then
      echo "$name was not built"
      failed+=("$name")
      continue
    fi
    # shellcheck disable=SC2086 # the environment is words of NAME=VALUE, or none
    env $environment "$dir/bench/$name" --benchmark_filter="$filter" "$@" || failed+=("$name")
  done
else
  found=0
  for b in "$dir"/bench/bench_*; do
    [[ -x "$b" ]] || continue
    found=1
    name=$(basename "$b")
    echo "== $name"
    if [[ -z "${DISPLAY:-}" && " ${needs_screen[*]} " == *" $name "* ]] && command -v xvfb-run >/dev/null; then
      xvfb-run -a -s "-screen 0 1024x768x24" "$b" "$@" || failed+=("$name")
    else
      "$b" "$@" || failed+=("$name")
    fi
  done
  [[ $found -eq 1 ]] || echo "no benchmarks built"
fi

if [[ ${#failed[@]} -gt 0 ]]; then
  echo "benchmarks that failed: ${failed[*]}" >&2
  exit 1
fi
