#!/usr/bin/env bash
# Installs what the build needs and is missing: Debian packages, then the npm packages of
# package-lock.json. A second run installs nothing.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  build-essential cmake ninja-build pkg-config
  qtbase5-dev qtbase5-dev-tools libqt5opengl5-dev libqt5webkit5-dev libqt5xml5
  libgl1-mesa-dev libglu1-mesa-dev libgl1-mesa-dri
  xvfb xauth fonts-dejavu-core
  libfast-float-dev      # the number parser of the polygon readers
  libsimdjson-dev        # the JSON parser of the GeoJSON polygon reader
  python3-mapbox-earcut  # the ear-clipping anchor of the polygon benchmark
  libgeonames-dev
  clang libclang-rt-14-dev  # the fuzzing harnesses (libFuzzer) and the sanitizer runtimes
  gdal-bin               # ogrinfo, which reads the GeoJSON export back in its test
  dpkg-dev file help2man desktop-file-utils shared-mime-info
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ! command -v npm >/dev/null 2>&1; then
  missing+=(nodejs npm)
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing Debian packages: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# npm packages: installed again only when the lock file changed since the last install.
stamp=node_modules/.package-lock.json
if [ ! -f "$stamp" ] || [ package-lock.json -nt "$stamp" ]; then
  echo "Installing npm packages"
  npm ci --no-audit --no-fund --loglevel=error
fi
