#!/usr/bin/env bash
# Builds the tests with AddressSanitizer and UndefinedBehaviorSanitizer in build-asan/ and runs
# them with leak detection on: the unit tests, whose findings fail the run, then the display
# tests (without the package tests, which need the package of the normal build), whose findings
# are listed and fail the run only with ORVEL_SANITIZE_DISPLAY_GATE=1 until the faults they show
# today are mended. Arguments, when given, go to one ctest run instead.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=build-asan
here="$PWD/tests/sanitizers"
export ASAN_OPTIONS="detect_leaks=1:strict_init_order=1:verify_asan_link_order=0"
export LSAN_OPTIONS="suppressions=$here/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
extra=()
[ "${CI:-}" = "true" ] && extra+=(-DORVEL_WERROR=ON)
if [ ! -f "$build/CMakeCache.txt" ]; then
  # ORVEL_CMAKE_ARGS adds options (a compiler launcher, say).
  # shellcheck disable=SC2086
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVEL_SANITIZE=ON "${extra[@]}" ${ORVEL_CMAKE_ARGS:-}
fi
cmake --build "$build" -j "${ORVEL_BUILD_JOBS:-$(nproc)}"
cd "$build"
# The GL driver is unloaded when a program ends, and its leaks would then come from no known
# library: loaded from the start, it stays, and lsan.supp names it.
driver=/usr/lib/$(gcc -print-multiarch)/dri/swrast_dri.so
[ -f "$driver" ] && export LD_PRELOAD="$driver${LD_PRELOAD:+:$LD_PRELOAD}"
if [ $# -gt 0 ]; then
  exec ctest --output-on-failure -j "$(nproc)" "$@"
fi
ctest --output-on-failure -j "$(nproc)" -L unit -E '^package_'
if ctest --output-on-failure -j "$(nproc)" -L display -E '^package_' >display.log 2>&1; then
  echo "Display tests under the sanitizers: no finding."
else
  found=$(grep -cE '\*\*\*(Failed|Timeout|Exception)' display.log || true)
  echo "Display tests under the sanitizers: $found with findings, not yet failing the run (build-asan/display.log):"
  grep -E '\*\*\*(Failed|Timeout|Exception)' display.log | sed 's/^ *[0-9]*\/[0-9]* Test *#[0-9]*: /  /; s/ *\.\.\.*\*\*\*/ /' || true
  if [ "${ORVEL_SANITIZE_DISPLAY_GATE:-0}" = 1 ]; then exit 1; fi
fi
