#!/usr/bin/env bash
# Builds the tests with AddressSanitizer and UndefinedBehaviorSanitizer in build-asan/ and runs
# them with leak detection on. Extra arguments go to ctest (by default: the unit and display
# tests, without the package tests, which need the installed package of the normal build).
set -euo pipefail
cd "$(dirname "$0")/../.."
build=build-asan
here="$PWD/tests/sanitizers"
# Full unwinding at every allocation, so that a suppression can match a library frame below
# code built without frame pointers.
export ASAN_OPTIONS="detect_leaks=1:fast_unwind_on_malloc=0:malloc_context_size=20:detect_stack_use_after_return=0:strict_init_order=1:abort_on_error=0"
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
if [ $# -eq 0 ]; then
  set -- -L 'unit|display' -E '^package_'
fi
ctest --output-on-failure -j "$(nproc)" "$@"
