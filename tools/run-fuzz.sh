#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (ASan + UBSan) in build-fuzz and runs
# each one on the committed seed corpus (tests/data/fuzz-seeds/<target>).
#   tools/run-fuzz.sh --ci       about 20 seconds per target (CI)
#   tools/run-fuzz.sh SECONDS    each target for SECONDS
# New inputs go to build-fuzz/corpus/<target>, crashes to build-fuzz/artifacts.
# Prints the executions of each target; exits non-zero on a finding.
set -euo pipefail
cd "$(dirname "$0")/.."

case "${1:-}" in
  --ci) SECONDS_EACH=20 ;;
  '' | *[!0-9]*) echo "usage: $0 --ci | SECONDS" >&2; exit 2 ;;
  *) SECONDS_EACH=$1 ;;
esac

BUILD=build-fuzz
TARGETS=(fuzz_records fuzz_payload fuzz_menufile fuzz_stylefile fuzz_buttonfile)

cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DQS_FUZZ=ON -DQS_BUILD_TESTS=OFF -DQS_BUILD_BENCH=OFF >/dev/null
cmake --build "$BUILD" --parallel "$(nproc)" --target "${TARGETS[@]}"

mkdir -p "$BUILD/artifacts"
export QT_QPA_PLATFORM=offscreen
# Leaks are checked; Qt's one-time allocations stay reachable.
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
status=0
summary=()
for t in "${TARGETS[@]}"; do
  mkdir -p "$BUILD/corpus/$t"
  log="$BUILD/$t.log"
  echo "== $t: ${SECONDS_EACH}s"
  if "$BUILD/fuzz/$t" -max_total_time="$SECONDS_EACH" -max_len=65536 -rss_limit_mb=2048 -timeout=10 \
      -print_final_stats=1 -artifact_prefix="$BUILD/artifacts/$t-" \
      "$BUILD/corpus/$t" "tests/data/fuzz-seeds/$t" >"$log" 2>&1; then
    result=ok
  else
    result="FINDING (see $log and $BUILD/artifacts)"
    status=1
    tail -40 "$log"
  fi
  execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
  summary+=("$t: $execs executions in ${SECONDS_EACH}s, $result")
done
printf '%s\n' "${summary[@]}"
exit $status
