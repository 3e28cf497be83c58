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
#   QS_SANITIZE_SUITES  the suites run with ASan + UBSan, by area ("menudoc
#                       setup player"), or "all" (the default)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
export QT_QPA_PLATFORM=offscreen
if [ -x tools/run-fuzz.sh ] && [ "${QS_SKIP_FUZZ:-0}" != 1 ]; then
  tools/run-fuzz.sh --ci
fi
(cd build && ctest --output-on-failure --parallel "$(nproc)" --timeout 600)

# Sanitizer reports of every process, one file per process.
reports=$(mktemp -d)
trap 'rm -rf "$reports"' EXIT
sanitizer_reports() {
  local found=0
  for f in "$reports"/*; do
    [ -e "$f" ] || continue
    found=1
    echo "== sanitizer report: $f" >&2
    cat "$f" >&2
  done
  return $found
}

status=0
(
  # A report ends the process with a failing status (UBSan would go on);
  # the build's own tools run under the same options.
  export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:log_path=$reports/asan"
  export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:log_path=$reports/ubsan"
  export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
  read -r -a areas <<<"${QS_SANITIZE_SUITES:-all}"
  targets=() pattern=.
  if [ "${areas[*]}" != all ]; then
    for a in "${areas[@]}"; do targets+=("test_$a"); done
    pattern="^($(IFS='|'; echo "${areas[*]}"))\."
  fi
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQS_SANITIZE=ON -DQS_BUILD_BENCH=OFF >/dev/null
  cmake --build build-asan --parallel "$(nproc)" ${targets[@]:+--target "${targets[@]}"}
  cd build-asan
  ctest --output-on-failure --parallel "$(nproc)" --timeout 900 -R "$pattern"
  # UBSan writes its reports to the error output even with log_path: any in
  # the output of the tests and of the programs they started fails the run.
  if grep -n -A12 "runtime error:" Testing/Temporary/LastTest.log >&2; then
    echo "UndefinedBehaviorSanitizer reported the above" >&2
    exit 1
  fi
) || status=1
sanitizer_reports || status=1

cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQS_TSAN=ON -DQS_BUILD_BENCH=OFF >/dev/null
cmake --build build-tsan --parallel "$(nproc)" --target test_menudoc
(
  cd build-tsan
  export TSAN_OPTIONS="halt_on_error=1:suppressions=$PWD/../scripts/tsan.supp:print_suppressions=0:log_path=$reports/tsan"
  tests/test_menudoc
) || status=1
sanitizer_reports || status=1
exit $status
