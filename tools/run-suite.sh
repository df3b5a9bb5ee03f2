#!/usr/bin/env bash
# Stages the suite onto its own drive (C: under the data root) and starts the 3D browser there.
#   tools/run-suite.sh [build-folder] [program arguments...]   e.g. tools/run-suite.sh build --windowed
# TARVIK_STAGE_ONLY=1 stages without starting anything; TARVIK_PROGRAM=<name> starts another of the
# programs instead of the browser (Korrel, Pixmill, Ostrel, QuibSettings, Mirrin, Feedback).
# The programs go into their folders under C:\Program Files\Tarvik\, the generated artwork beside
# the browser. No "zolt.ini" is staged: the browser's first start runs the settings program,
# which writes it, runs the benchmark and starts the browser again.
set -euo pipefail
dir=${1:-build}
shift || true
data=${XDG_DATA_HOME:-$HOME/.local/share}/tarvik
drive="$data/C"
suite="$drive/Program Files/Tarvik"
programs=(zolt Korrel Pixmill Ostrel QuibSettings Mirrin Feedback)
# Artwork is staged for the programs and for the benchmark, a library of the settings program.
artwork=("${programs[@]}" Pivmark)
# A name is taken whatever its case ("korrel" is Korrel).
# Unset, the browser is meant; a name given empty names no program and is refused like any other.
asked=${TARVIK_PROGRAM-zolt}
start=""
for p in "${programs[@]}"; do
  [[ "${p,,}" == "${asked,,}" ]] && start=$p
done
if [[ -z "$start" ]]; then
  if [[ -z "$asked" ]]; then
    echo "No program was named; the programs are: ${programs[*]}." >&2
  else
    printf '%s is not a program of the suite; the programs are: %s.\n' "$asked" "${programs[*]}" >&2
  fi
  exit 2
fi
# TARVIK_CHECK_ONLY=1 only checks the name (make run does, before it builds anything).
if [[ "${TARVIK_CHECK_ONLY:-}" == 1 ]]; then
  exit 0
fi

# Where each program (and the benchmark's artwork) lives on the drive; the settings program, the
# benchmark and the demonstration sit beside the browser, the watchdog in "Common Files" (the
# preview generator starts it from there).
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
for p in "${artwork[@]}"; do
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
if [[ " ${built[*]} " == *" $start "* ]]; then
  exec "$(folder_of "$start")/$start" "$@"
fi
echo "$start is not built (built: ${built[*]:-none}); 'make run PROGRAM=$start' builds and starts it." >&2
exit 1
