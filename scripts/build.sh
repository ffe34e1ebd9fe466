#!/usr/bin/env bash
# Configures and builds into a build folder: scripts/build.sh [DIR] [cmake options...]
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
shift || true
jobs=${TAVRIN_JOBS:-$(nproc)}   # TAVRIN_JOBS caps parallel jobs on a shared machine
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$dir" -j"$jobs"
