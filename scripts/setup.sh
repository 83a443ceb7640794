#!/usr/bin/env bash
# Installs what a fresh Debian machine lacks to build and test Velmarik, then configures and builds
# the project in build/. Safe to run again: it installs nothing that is present and rebuilds only
# what changed. Works as root, and through sudo for other users.
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(
  g++ cmake ninja-build pkgconf
  libpugixml-dev
  libcsv-dev libzip-dev
  libgtest-dev libgmock-dev googletest
  libbenchmark-dev
  libtbb-dev
  qt6-base-dev qt6-svg-dev
  poppler-utils
  fonts-noto-cjk
  nlohmann-json3-dev libcli11-dev
  clang libclang-rt-14-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}" >&2
  if [ "$(id -u)" -eq 0 ]; then
    SUDO=()
  elif command -v sudo >/dev/null 2>&1; then
    SUDO=(sudo)
  else
    echo "setup: missing packages (${missing[*]}) and neither root nor sudo is available" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  "${SUDO[@]}" apt-get update -qq
  "${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
fi

BUILD_DIR=${VELMARIK_BUILD_DIR:-build}
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >&2
fi
cmake --build "$BUILD_DIR" --parallel "$(nproc)" >&2
