#!/usr/bin/env bash
# Measures what a new machine's CI sees: a cold `make test` and a cold `.ci/run`, each in a fresh
# clone, on two cores, with the compiler cache off. Prints the wall time and the processor time
# (user + system, of every process the step ran) with the load average before and after each
# step, then the slowest build steps of the last run (from .ninja_log).
#
#   tools/measure-build.sh [--runs N] [--only test|check|ci|phases] [--keep] [REVISION]
#
# `--only check` times a cold `make check` alone; `--only phases` times a cold `.ci/run` one of its
# commands at a time (make test, make bench-build, make check) in one clone, with their sum.
# REVISION (default HEAD) is cloned from this repository. On a shared machine the wall time
# swings with the load: the processor time does far less, and several runs (--runs) and the load
# average beside each figure tell how much.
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
    -h|--help) sed -n '2,13p' "$0"; exit 0 ;;
    *) rev=$1; shift ;;
  esac
done

repo=$(cd "$(dirname "$0")/.." && pwd)
commit=$(git -C "$repo" rev-parse --short "$rev")
work=$(mktemp -d "${TMPDIR:-/tmp}/tarvik-measure.XXXXXX")
# Decided at the end: a failed step sets keep, so its log stays to be read.
trap '[[ $keep -eq 1 ]] || rm -rf "$work"' EXIT

load() { cut -d' ' -f1-3 /proc/loadavg; }

# fresh <clone>: a new clone of the commit.
fresh() {
  rm -rf "$1"
  git clone -q --no-hardlinks "$repo" "$1"
  git -C "$1" checkout -q "$commit"
}

# timed <label> <clone> <command...>: one step in the clone; prints "label wall cpu load-before
# load-after" and adds its times to the run's sums.
sum_wall=0
sum_cpu=0
timed() {
  local label=$1 clone=$2; shift 2
  local before
  before=$(load)
  if ! (cd "$clone" && CCACHE_DISABLE=1 CI=true /usr/bin/time -o "$work/$label.time" -f '%e %U %S' \
      taskset -c "$cores" "$@" >"$work/$label.log" 2>&1); then
    echo "$label: failed, see $work/$label.log" >&2
    tail -n 30 "$work/$label.log" >&2
    keep=1
    return 1
  fi
  local wall user system
  read -r wall user system < <(tail -n 1 "$work/$label.time")
  local cpu
  cpu=$(echo "$user + $system" | bc)
  sum_wall=$(echo "$sum_wall + $wall" | bc)
  sum_cpu=$(echo "$sum_cpu + $cpu" | bc)
  printf '%-16s %7.1f s wall %8.1f s cpu   load %s -> %s\n' "$label" "$wall" "$cpu" "$before" "$(load)"
}

# measure <label> <command...>: one cold run in a fresh clone.
measure() {
  local label=$1; shift
  fresh "$work/$label"
  timed "$label" "$work/$label" "$@"
}

phases() {
  local clone="$work/ci-phases"
  fresh "$clone"
  sum_wall=0
  sum_cpu=0
  timed "make-test" "$clone" make test
  timed "make-bench-build" "$clone" make bench-build
  timed "make-check" "$clone" make check
  printf '%-16s %7.1f s wall %8.1f s cpu\n' "ci-run (sum)" "$sum_wall" "$sum_cpu"
}

echo "commit $commit, cores $cores, $(nproc --all) on the machine"
for ((i = 1; i <= runs; i++)); do
  case "$only" in
    test) measure "make-test" make test ;;
    check) measure "make-check" make check ;;
    ci) measure "ci-run" bash .ci/run ;;
    phases) phases ;;
    *) measure "make-test" make test && measure "ci-run" bash .ci/run ;;
  esac
done

# The slowest steps of the last build (seconds, from ninja's log: start, end, mtime, output).
last="$work/make-test"
[[ -d "$last" ]] || last="$work/make-check"
[[ -d "$last" ]] || last="$work/ci-phases"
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
