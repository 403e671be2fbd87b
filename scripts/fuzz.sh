#!/usr/bin/env bash
# Builds the fuzzing harnesses of tests/fuzz (clang with libFuzzer, in build-fuzz/) and runs each
# one for SECONDS (default 60) on its seed corpus, all at once. What a run finds stays in
# build-fuzz/findings/NAME/: corpus/ gathers the new inputs (the next run starts from them too),
# crash-*, leak-*, timeout-* and oom-* files are the inputs that failed, and fuzz.log is the
# harness's output. Prints each harness's executions per second and coverage; exits non-zero
# when a harness found a fault.
#   FUZZ_JOBS=N   runs at most N harnesses at the same time (default: all of them)
#   FUZZ_ONLY="csv poly"   runs only the harnesses named
#   FUZZ_SKIP="geojson"    leaves out the harnesses named
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
build=build-fuzz
findings="$PWD/$build/findings"

if [ ! -f "$build/CMakeCache.txt" ]; then
  launcher=()
  # A compiler cache only where one is set up for this tree.
  [ -n "${CCACHE_DIR:-}" ] && command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DORVEL_FUZZ=ON \
    "${launcher[@]}"
fi
cmake --build "$build" -j "$(nproc)" --target fuzzers

harnesses=()
for dir in tests/fuzz/corpus/*/; do
  name=$(basename "$dir")
  if [ -n "${FUZZ_ONLY:-}" ] && [[ " $FUZZ_ONLY " != *" $name "* ]]; then continue; fi
  if [[ " ${FUZZ_SKIP:-} " == *" $name "* ]]; then echo "Left out: $name"; continue; fi
  [ -x "$build/fuzz/fuzz_$name" ] && harnesses+=("$name")
done
jobs="${FUZZ_JOBS:-${#harnesses[@]}}"

run() {
  local name=$1 out="$findings/$1" unwind=1
  mkdir -p "$out/corpus"
  # The project harness meets a leak of Qt's JSON parser (tests/fuzz/lsan.supp), which only a
  # full stack at each allocation can tell from one of ours.
  [ "$name" = project ] && unwind=0
  # A leak, a sanitizer finding, an input slower than 10 s or a run above 2 GB is a fault.
  ASAN_OPTIONS="fast_unwind_on_malloc=$unwind${ASAN_OPTIONS:+:$ASAN_OPTIONS}" \
  LSAN_OPTIONS="suppressions=$PWD/tests/fuzz/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}" \
  "$build/fuzz/fuzz_$name" "$out/corpus" "tests/fuzz/corpus/$name" -dict="tests/fuzz/dict/$name.dict" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -artifact_prefix="$out/" -print_final_stats=1 \
    >"$out/fuzz.log" 2>&1
}

pids=()
names=()
failed=()
for name in "${harnesses[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do sleep 1; done
  run "$name" &
  pids+=($!)
  names+=("$name")
done
for i in "${!pids[@]}"; do
  wait "${pids[$i]}" || failed+=("${names[$i]}")
done

printf '%-10s %10s %8s %8s %8s  %s\n' harness exec/s cov ft corpus result
for name in "${harnesses[@]}"; do
  log="$findings/$name/fuzz.log"
  # The last status line: "#N DONE cov: C ft: F corp: K/Bb ... exec/s: E ..."
  line=$(grep -E '^#[0-9]+[[:space:]]+(DONE|pulse|NEW|REDUCE|INITED)' "$log" | tail -1 || true)
  cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$line")
  ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$line")
  corp=$(sed -n 's/.* corp: \([0-9]*\)\/.*/\1/p' <<<"$line")
  execs=$(sed -n 's/^stat::average_exec_per_sec:[[:space:]]*//p' "$log" | tail -1)
  result=ok
  [[ " ${failed[*]:-} " == *" $name "* ]] && result="FAULT: $(ls "$findings/$name" | grep -E '^(crash|leak|timeout|oom|slow-unit)-' | head -3 | tr '\n' ' ')"
  printf '%-10s %10s %8s %8s %8s  %s\n' "$name" "${execs:-?}" "${cov:-?}" "${ft:-?}" "${corp:-?}" "$result"
done
echo "Findings and logs: $findings"
if [ ${#failed[@]} -gt 0 ]; then
  echo "A harness found a fault: replay it with $build/fuzz/fuzz_NAME FILE (FUZZ_VERBOSE=1 tells more)." >&2
  exit 1
fi
