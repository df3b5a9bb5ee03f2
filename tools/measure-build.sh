#!/usr/bin/env bash
# Measures what a new machine's CI sees: a cold `make test` and a cold `.ci/run`, each in a fresh
# clone, on two cores, with the compiler cache off. Prints the wall times with the load average
# before and after each run, then the slowest build steps of the last run (from .ninja_log).
#
#   tools/measure-build.sh [--runs N] [--only test|check|ci] [--keep] [REVISION]
#
# `--only check` times a cold `make check` alone (.ci/run is `make test` then `make check`).
# REVISION (default HEAD) is cloned from this repository. On a shared machine take the best of
# several runs (--runs) and read the load average beside each figure.
set -euo pipefail

# All in one function, read whole before it runs, so editing this file during a run is harmless.
main() {
runs=1
only=""
keep=0
rev=HEAD
cores=${MEASURE_CORES:-0,1}
while [[ $# -gt 0 ]]; do
  case "$1" in
    --runs) runs=$2; shift 2 ;;
    --only) only=$2; shift 2 ;;
    --keep) keep=1; shift ;;
    -h|--help) sed -n '2,10p' "$0"; exit 0 ;;
    *) rev=$1; shift ;;
  esac
done

repo=$(cd "$(dirname "$0")/.." && pwd)
commit=$(git -C "$repo" rev-parse --short "$rev")
work=$(mktemp -d "${TMPDIR:-/tmp}/tarvik-measure.XXXXXX")
[[ $keep -eq 1 ]] || trap 'rm -rf "$work"' EXIT

load() { cut -d' ' -f1-3 /proc/loadavg; }

# measure <label> <command...>: one cold run in a fresh clone; prints "label seconds load-before load-after".
measure() {
  local label=$1; shift
  local clone="$work/$label"
  rm -rf "$clone"
  git clone -q --no-hardlinks "$repo" "$clone"
  git -C "$clone" checkout -q "$commit"
  local before start end
  before=$(load)
  start=$(date +%s.%N)
  if ! (cd "$clone" && CCACHE_DISABLE=1 CI=true taskset -c "$cores" "$@" >"$work/$label.log" 2>&1); then
    echo "$label: failed, see $work/$label.log" >&2
    tail -n 30 "$work/$label.log" >&2
    keep=1
    return 1
  fi
  end=$(date +%s.%N)
  printf '%-10s %7.1f s   load %s -> %s\n' "$label" "$(echo "$end - $start" | bc)" "$before" "$(load)"
}

echo "commit $commit, cores $cores, $(nproc --all) on the machine"
for ((i = 1; i <= runs; i++)); do
  case "$only" in
    test) measure "make-test" make test ;;
    check) measure "make-check" make check ;;
    ci) measure "ci-run" bash .ci/run ;;
    *) measure "make-test" make test && measure "ci-run" bash .ci/run ;;
  esac
done

# The slowest steps of the last build (seconds, from ninja's log: start, end, mtime, output).
last="$work/make-test"
[[ -d "$last" ]] || last="$work/make-check"
[[ -d "$last" ]] || last="$work/ci-run"
for dir in "$last"/build "$last"/build-check; do
  [[ -f "$dir/.ninja_log" ]] || continue
  echo "slowest steps in ${dir#"$last"/}:"
  awk 'NR > 1 { printf "%8.1f %s\n", ($2 - $1) / 1000, $4 }' "$dir/.ninja_log" | sort -rn | head -15
  awk 'NR > 1 { s += ($2 - $1) / 1000; n++ } END { printf "  %d steps, %.0f s of work in all\n", n, s }' \
    "$dir/.ninja_log"
done
[[ $keep -eq 0 ]] || echo "kept in $work"
}
main "$@"
