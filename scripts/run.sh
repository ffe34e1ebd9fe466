#!/usr/bin/env bash
# Sets up, builds and flies the default scenario headless: scripts/run.sh [tavrin-sim arguments]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh build >/dev/null
exec build/bin/tavrin-sim "$@"
