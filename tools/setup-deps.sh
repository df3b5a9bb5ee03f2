#!/usr/bin/env bash
# Installs the Debian packages the suite needs, only those that are missing.
# Quiet when everything is already there. `setup-deps.sh bench` adds what only the benchmarks use.
set -euo pipefail

packages=(
  cmake ninja-build g++ make pkg-config ccache mold clang libclang-rt-14-dev clang-format
  libgtest-dev libgmock-dev libbenchmark-dev
  zlib1g-dev libgdbm-dev
  libsdl2-dev libx11-dev libxtst-dev libfreetype-dev fonts-liberation2 fonts-dejavu-core fonts-droid-fallback fonts-symbola
  libpng-dev libjpeg62-turbo-dev libturbojpeg0-dev libgif-dev libtiff-dev
  xdg-utils libvips-tools
  xvfb xdotool openbox i3-wm icewm xfwm4 twm xfonts-base xclip x11-utils
  pandoc unrtf
)
# Mesa's software renderer (OSMesa with llvmpipe), the renderer benchmark's reference
if [[ "${1:-}" == "bench" ]]; then
  packages+=(libosmesa6-dev)
fi

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "setup: installing ${missing[*]}"
sudo=""
if [[ $(id -u) -ne 0 ]]; then
  command -v sudo >/dev/null || { echo "setup: need root (or sudo) to install: ${missing[*]}" >&2; exit 1; }
  sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive

# Another apt or dpkg (an upgrade, another checkout's set-up) may hold the package manager's
# locks: wait for it, at most SETUP_LOCK_WAIT seconds, instead of failing at once.
lock_wait=${SETUP_LOCK_WAIT:-600}
waited=0
said=""
apt_when_free() {
  local out
  while ! out=$("$@" 2>&1); do
    if ! grep -qE 'Could not get lock|Unable to acquire the dpkg frontend lock|Unable to lock' <<<"$out"; then
      printf '%s\n' "$out" >&2
      return 1
    fi
    if ((waited >= lock_wait)); then
      echo "setup: the package manager (apt/dpkg) is still busy after ${lock_wait}s; run this again once it is done" >&2
      printf '%s\n' "$out" >&2
      return 1
    fi
    if [[ -z "$said" ]]; then
      echo "setup: another program is using the package manager (apt/dpkg); waiting for it (at most ${lock_wait}s)"
      said=1
    fi
    sleep 5
    waited=$((waited + 5))
  done
}
apt_when_free $sudo apt-get update -qq
apt_when_free $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
