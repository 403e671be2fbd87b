#!/usr/bin/env bash
# Configures build/ once and builds incrementally. Extra arguments name targets to build.
# Builds in the same tree are serialised by a lock, so several shells may call it at once.
set -euo pipefail
cd "$(dirname "$0")/.."
extra=()
[ "${CI:-}" = "true" ] && extra+=(-DORVEL_WERROR=ON)
mkdir -p build
exec 9>build/.build-lock
flock 9
if [ ! -f build/CMakeCache.txt ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${extra[@]}"
fi
targets=()
for t in "$@"; do targets+=(--target "$t"); done
if [ "${CI:-}" = "true" ]; then
  cmake --build build -j "$(nproc)" "${targets[@]}"
else
  # Keep going past a failing target, so one broken module does not hide the state of the others.
  cmake --build build -j "$(nproc)" "${targets[@]}" -- -k 0
fi
