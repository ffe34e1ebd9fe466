#!/usr/bin/env bash
# Builds the scenario reader's libFuzzer target with clang and runs it for a bounded time, the
# corpus seeded with the ready-made scenarios: scripts/fuzz.sh [SECONDS]   (default 60)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
out=build-fuzz
mkdir -p "$out/corpus"
cp scenarios/*.scn "$out/corpus/"
clang++ -std=c++17 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I. -Isrc -I/usr/include/eigen3 \
  fuzz/scenario_fuzz.cpp sim/scenario/scenario.cpp sim/scenario/tokens.cpp sim/scenario/plan_line.cpp sim/scenario/suggest.cpp \
  sim/modules/data_path.cpp -o "$out/scenario_fuzz"
# -max_len leaves room for whole scenarios; crashes land in $out as crash-* files
"$out/scenario_fuzz" -max_total_time="$seconds" -max_len=8192 -timeout=10 -print_final_stats=1 \
  -artifact_prefix="$out/" "$out/corpus" 2>&1 | tail -n 20
