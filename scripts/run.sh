#!/usr/bin/env bash
# Sets up, builds what a run needs and flies the default scenario headless:
# scripts/run.sh [tavrin-sim arguments]
# The build's messages go to standard error (one line redrawn in place on a terminal, otherwise a
# line every few seconds), so that standard output carries only the program's own output; a
# failed build shows its last lines.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
dir=build
TAVRIN_TARGET=tavrin-run scripts/build-quietly.sh "$dir" "tavrin-sim, the modules and the sound add-on" \
  -DTAVRIN_TESTS=OFF -DTAVRIN_BENCH=OFF
exec "$dir/bin/tavrin-sim" "$@"
