#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (each display test under a virtual
# display of its own).
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
scripts/build.sh
cd build
ctest --output-on-failure -j "$(nproc)" "$@"
