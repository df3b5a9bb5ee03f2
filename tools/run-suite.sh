#!/usr/bin/env bash
# Stages the suite onto its own drive (C: under the data root) and starts the 3D browser there.
#   tools/run-suite.sh [build-folder] [program arguments...]   e.g. tools/run-suite.sh build --windowed
# TARVIK_STAGE_ONLY=1 stages without starting anything; TARVIK_PROGRAM=Korrel starts the explorer
# instead of the browser.
# The programs go into their folders under C:\Program Files\Tarvik\, the generated artwork beside
# the browser, and "zolt.ini" into C:\Windows with the defaults the settings program writes when
# it finds none (until that program is built). An existing zolt.ini is left as it is.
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

if [[ ! -f "$drive/Windows/zolt.ini" && ! " ${built[*]} " == *" QuibSettings "* ]]; then
  cat >"$drive/Windows/zolt.ini" <<'INI'
;--------------------------------------------------------------------------------
; zolt.ini - the settings of QUIB Zolt, the 3D browser
; Notes
; -----
; Copy this to C:\WINDOWS
;--------------------------------------------------------------------------------
[Render]
BackClip=60.0
DirectDrawDevice=0
Direct3DDevice=0
DisplayWidth=640
DisplayHeight=480
DisplayBitDepth=16
Shading=0
BilinearFiltering=0
Dithering=0
SoftwareRender=0
Sound=1

[Debug]
UserAltitude=0.3
CameraAltitude=1.2
PickerScrollRate=4
TravellingPreviewRes=128
; the film control's scroll speed, in pixels per frame
FilmControlScrollSpeed=20
; the clip camera's scroll speed, in pixels per frame
ClipCameraScrollSpeed=10
; how far the clip camera stands off
ClipCameraOffset=100
; pointer animation update rates in milliseconds (1000 is one second)
CursorPresenting=0
CursorPresentingBlink=0
CursorHoverToFlying=0
CursorFlying=0
CursorBazookaRunning=0
CursorBazookaRunningToKneeling=0
CursorBazookaKneelingToRunning=0
CursorWorkmanRunning=0
CursorWorkmanRunningToKneeling=0
CursorWorkmanDrilling=0
CursorWorkmanDrillingSilhouette=0
CursorWorkmanKneelingToRunning=0
LobbyLightState=0
CursorXalign=0
CursorYalign=0
BatchSize=2
Brightness=255;
AmbientLightRed=210;
AmbientLightGreen=210;
AmbientLightBlue=210;
LobbyLightRed=0.5
LobbyLightGreen=0.5
LobbyLightBlue=0.5
CorridorLightRed=0.5
CorridorLightGreen=0.5
CorridorLightBlue=0.5

[Browser]
; speeds and accelerations in metres per second (miles per hour x 1.60934 / 3.6)
Speed1=3.129272
Accel1=18.775632
Speed2=4.470389
Accel2=26.822334
Speed3=5.364467
Accel3=32.186802
Speed4=6.258544
Accel4=37.551264
Speed5=8.940778
Accel5=53.644668
MoveTo=5.0
; from 0.0 (fully sticky) to 1.0 (normal)
Friction=1.0
INI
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
