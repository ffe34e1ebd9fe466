#!/usr/bin/env bash
# Runs a build folder's tests with ctest, its output in DIR/test.log and only the progress, each
# failed test in full and ctest's summary on standard output (scripts/progress-tests.sh):
#   scripts/test-quietly.sh DIR [ctest options]   (TAVRIN_JOBS caps the parallel tests)
# Exits with ctest's status.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=$1
shift
set +e
ctest --test-dir "$dir" -j"${TAVRIN_JOBS:-$(nproc)}" --output-on-failure "$@" 2>&1 |
  scripts/progress-tests.sh "$dir/test.log"
status=${PIPESTATUS[0]}
set -e
exit "$status"
