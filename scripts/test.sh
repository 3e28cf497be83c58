#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (GUI tests offscreen).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
export QT_QPA_PLATFORM=offscreen
if [ -x tools/run-fuzz.sh ] && [ "${QS_SKIP_FUZZ:-0}" != 1 ]; then
  tools/run-fuzz.sh --ci
fi
cd build
ctest --output-on-failure --parallel "$(nproc)" --timeout 600
