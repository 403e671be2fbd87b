#!/usr/bin/env bash
# Makes the Debian package of the product: installs what is missing, builds build/ and has CPack
# package the installed tree into build/packages/orvel_VERSION_ARCH.deb. Extra arguments go to
# cpack (for instance -G TGZ for a tar archive of the same tree).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
cpack --config build/CPackConfig.cmake -B build/packages "$@"
deb=$(ls -t build/packages/*.deb 2>/dev/null | head -n 1)
[ -z "$deb" ] || echo "Install it with: sudo apt install ./$deb"
