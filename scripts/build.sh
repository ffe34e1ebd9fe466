#!/usr/bin/env bash
# Configures and builds into a build folder: scripts/build.sh [DIR] [cmake options...]
# TAVRIN_JOBS caps the parallel jobs on a shared machine; TAVRIN_TARGET builds one target only.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
shift || true
jobs=${TAVRIN_JOBS:-$(nproc)}
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$dir" -j"$jobs" ${TAVRIN_TARGET:+--target "$TAVRIN_TARGET"}
