#!/usr/bin/env bash
# Sets up, builds everything with warnings as errors into its own folder (build-test/, apart from
# run.sh's build/, so that neither undoes the other) and runs the whole test suite. Quiet: the
# build's and the tests' progress, warnings, each failed test in full and ctest's summary; the
# whole output lands in build-test/build.log and build-test/test.log.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/setup-report-test.sh
scripts/setup-fly-test.sh
scripts/build-quietly.sh build-test "everything (modules, host, tests, benchmarks)" -DTAVRIN_WERROR=ON
scripts/test-quietly.sh build-test
