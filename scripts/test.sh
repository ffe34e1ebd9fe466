#!/usr/bin/env bash
# Sets up, builds with warnings as errors, and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/setup-report-test.sh
scripts/build.sh build -DTAVRIN_WERROR=ON
ctest --test-dir build -j"${TAVRIN_JOBS:-$(nproc)}" --output-on-failure
