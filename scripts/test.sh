#!/usr/bin/env bash
# Sets up, builds everything with warnings as errors into its own folder (build-test/, apart from
# run.sh's build/, so that neither undoes the other) and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/setup-report-test.sh
scripts/setup-fly-test.sh
scripts/build.sh build-test -DTAVRIN_WERROR=ON
ctest --test-dir build-test -j"${TAVRIN_JOBS:-$(nproc)}" --output-on-failure
