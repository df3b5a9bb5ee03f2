#!/usr/bin/env bash
# Installs the Debian packages the suite needs, only those that are missing.
# Quiet when everything is already there. `setup-deps.sh bench` adds what only the benchmarks use.
set -euo pipefail

packages=(
  cmake ninja-build g++ make pkg-config ccache mold clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  zlib1g-dev libgdbm-dev
  libsdl2-dev libfreetype-dev fonts-liberation2 fonts-dejavu-core
  libpng-dev libjpeg62-turbo-dev libturbojpeg0-dev libgif-dev libtiff-dev
  xdg-utils libvips-tools
  xvfb
  pandoc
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
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
