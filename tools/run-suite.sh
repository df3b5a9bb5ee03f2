#!/usr/bin/env bash
# Stages the suite onto its own drive (C: under the data root) and starts the 3D browser there.
#   tools/run-suite.sh [build-folder] [program arguments...]   e.g. tools/run-suite.sh build --windowed
# TARVIK_STAGE_ONLY=1 stages without starting anything; TARVIK_PROGRAM=Korrel starts the explorer
# instead of the browser.
# The programs go into their folders under C:\Program Files\Tarvik\, the generated artwork beside
# the browser. No "zolt.ini" is staged: the browser's first start runs the settings program,
# which writes it, runs the benchmark and starts the browser again.
set -euo pipefail
dir=${1:-build}
shift || true
data=${XDG_DATA_HOME:-$HOME/.local/share}/tarvik
drive="$data/C"
suite="$drive/Program Files/Tarvik"
programs=(zolt Korrel Pixmill Ostrel QuibSettings Pivmark Mirrin Feedback)

# Where each program lives on the drive; the settings, benchmark and demonstration programs sit
# beside the browser, the watchdog in "Common Files" (the preview generator starts it from there).
folder_of() {
  case "$1" in
    Korrel) echo "$suite/Korrel" ;;
    Pixmill) echo "$suite/Pixmill" ;;
    Feedback) echo "$suite/Feedback" ;;
    Ostrel) echo "$suite/Common Files" ;;
    *) echo "$suite/Zolt" ;;
  esac
}

mkdir -p "$suite/Zolt" "$suite/Common Files" "$drive/Windows"
if [[ -d "$dir/art/Zolt" ]]; then
  cp -a "$dir/art/Zolt/." "$suite/Zolt/"
fi
# The other programs' artwork goes into their folders; a program that shares the browser's folder
# keeps its resources apart from the browser's in res/<program>/.
for p in "${programs[@]}"; do
  art="$dir/art/$p"
  [[ "$p" != zolt && -d "$art" ]] || continue
  target=$(folder_of "$p")
  mkdir -p "$target"
  if [[ "$target" == "$suite/Zolt" ]]; then
    find "$art" -maxdepth 1 -type f -exec cp -f {} "$target/" \;
    if [[ -d "$art/res" ]]; then
      mkdir -p "$target/res/$p"
      cp -a "$art/res/." "$target/res/$p/"
    fi
  else
    cp -a "$art/." "$target/"
  fi
done

built=()
for p in "${programs[@]}"; do
  found=$(find "$dir" -maxdepth 4 -type f -name "$p" -perm -u+x 2>/dev/null | head -n 1)
  if [[ -n "$found" ]]; then
    built+=("$p")
    mkdir -p "$(folder_of "$p")"
    cp -f "$found" "$(folder_of "$p")/$p"
  fi
done

# The page whose opener is the program for web addresses (Internet shortcuts open with it).
if [[ ! -f "$suite/Zolt/docs/q3d_Index.htm" ]]; then
  mkdir -p "$suite/Zolt/docs"
  printf '<html><head><title>QUIB Zolt</title></head><body><h1>QUIB Zolt</h1></body></html>\n' \
    >"$suite/Zolt/docs/q3d_Index.htm"
fi


if [[ "${TARVIK_STAGE_ONLY:-}" == 1 ]]; then
  exit 0
fi
start=${TARVIK_PROGRAM:-zolt}
if [[ " ${built[*]} " == *" $start "* ]]; then
  exec "$(folder_of "$start")/$start" "$@"
fi
if [[ "$start" != zolt ]]; then
  echo "Built programs: ${built[*]:-none yet}; $start is not among them."
  exit 1
fi
echo "Built programs: ${built[*]:-none yet}."
echo "The 3D browser (zolt) is not built yet: run 'make test' to build and test what exists today."
