#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (GUI tests offscreen).
# Then builds the suites again with AddressSanitizer + UndefinedBehaviorSanitizer
# (build-asan) and runs them, and test_menudoc with ThreadSanitizer
# (build-tsan). Any sanitizer report fails the run: a report ends its process
# with a failing status, every process started by a test (the programs under
# test, death-test children) writes its AddressSanitizer and ThreadSanitizer
# reports into one folder and its UBSan reports to the output ctest keeps,
# and a report in either fails the script even where the test that started
# the process passed.
# Each stage is a function that fails when its build fails, when a test
# fails, times out or does not run, or when a sanitizer report is written;
# every stage runs, and the script fails when any of them did.
#   QS_SANITIZE_SUITES  the suites run with ASan + UBSan, by area ("menudoc
#                       setup player"), or "all" (the default)
#   QS_SKIP_FUZZ=1      leaves out the fuzz targets' run
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
export QT_QPA_PLATFORM=offscreen

# Sanitizer reports of every process, one file per process.
reports=$(mktemp -d)
trap 'rm -rf "$reports"' EXIT

# The stages below run in a `||` context, where bash ignores `set -e`: each
# command's failure is returned explicitly.

# Runs ctest in build folder $1 with the remaining arguments. A test that
# fails, times out or is not run fails it, and so does a run without tests.
run_ctest() {
  local folder=$1
  shift
  (cd "$folder" && ctest --output-on-failure --no-tests=error --parallel "$(nproc)" "$@")
}

# Fails when a sanitizer report was written since the last call; shows and
# removes each.
sanitizer_reports() {
  local found=0
  for f in "$reports"/*; do
    [ -e "$f" ] || continue
    found=1
    echo "== sanitizer report: $f" >&2
    cat "$f" >&2
    rm -f "$f"
  done
  return $found
}

fuzz_stage() {
  if [ "${QS_SKIP_FUZZ:-0}" = 1 ]; then
    echo "== the fuzz targets are not run (QS_SKIP_FUZZ=1)"
    return 0
  fi
  tools/run-fuzz.sh --ci
}

main_stage() {
  run_ctest build --timeout 600
}

asan_stage() {
  # A report ends the process with a failing status (UBSan would go on);
  # the build's own tools run under the same options.
  local -x ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:log_path=$reports/asan"
  local -x UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:log_path=$reports/ubsan"
  local -x LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
  local areas targets=() pattern=. failed=0
  read -r -a areas <<<"${QS_SANITIZE_SUITES:-all}"
  if [ "${areas[*]}" != all ]; then
    for a in "${areas[@]}"; do targets+=("test_$a"); done
    pattern="^($(IFS='|'; echo "${areas[*]}"))\."
  fi
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQS_SANITIZE=ON -DQS_BUILD_BENCH=OFF \
    >/dev/null || return 1
  # A failed build must not leave ctest to run the binaries of an earlier one.
  cmake --build build-asan --parallel "$(nproc)" ${targets[@]:+--target "${targets[@]}"} || return 1
  run_ctest build-asan --timeout 900 -R "$pattern" || failed=1
  # UBSan writes its reports to the error output even with log_path: any in
  # the output of the tests and of the programs they started fails the run.
  if grep -n -A12 "runtime error:" build-asan/Testing/Temporary/LastTest.log >&2; then
    echo "UndefinedBehaviorSanitizer reported the above" >&2
    failed=1
  fi
  sanitizer_reports || failed=1
  return $failed
}

tsan_stage() {
  local -x TSAN_OPTIONS="halt_on_error=1:suppressions=$PWD/scripts/tsan.supp:print_suppressions=0:log_path=$reports/tsan"
  local failed=0
  cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQS_TSAN=ON -DQS_BUILD_BENCH=OFF \
    >/dev/null || return 1
  cmake --build build-tsan --parallel "$(nproc)" --target test_menudoc || return 1
  (cd build-tsan && tests/test_menudoc) || failed=1
  sanitizer_reports || failed=1
  return $failed
}

status=0
failed_stages=()
for stage in fuzz main asan tsan; do
  echo "== stage: $stage"
  if ! "${stage}_stage"; then
    echo "== stage $stage FAILED" >&2
    failed_stages+=("$stage")
    status=1
  fi
done
if [ $status -ne 0 ]; then
  echo "== failed stages: ${failed_stages[*]}" >&2
fi
exit $status
