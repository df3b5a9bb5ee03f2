#!/usr/bin/env bash
# Starts the suite's main program, the 3D browser, once it is built.
set -euo pipefail
dir=${1:-build}
programs=(zolt Korrel Pixmill Ostrel QuibSettings Pivmark Mirrin Feedback)
# The generated artwork goes where the programs look for it: C:\Program Files\Tarvik\Zolt\ on the
# suite's own drive.
data=${XDG_DATA_HOME:-$HOME/.local/share}/tarvik
if [[ -d "$dir/art/Zolt" ]]; then
  mkdir -p "$data/C/Program Files/Tarvik/Zolt"
  cp -a "$dir/art/Zolt/." "$data/C/Program Files/Tarvik/Zolt/"
fi
built=()
for p in "${programs[@]}"; do
  if find "$dir" -maxdepth 3 -type f -name "$p" -perm -u+x 2>/dev/null | grep -q .; then built+=("$p"); fi
done
if [[ " ${built[*]} " == *" zolt "* ]]; then
  exec "$(find "$dir" -maxdepth 3 -type f -name zolt -perm -u+x | head -n 1)" "$@"
fi
echo "Built programs: ${built[*]:-none yet}."
echo "The 3D browser (zolt) is not yet runnable: the libraries it stands on are still being built."
echo "Run 'make test' to build and test what exists today."
