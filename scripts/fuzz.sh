#!/usr/bin/env bash
# Builds the libFuzzer targets of the scenario reader, the flight-plan line parser and the
# class-file reader with clang, and runs them one after the other, sharing a bounded time:
# scripts/fuzz.sh [SECONDS]   (default 60 in all). Each corpus is seeded from the ready-made
# scenarios, their flight-plan lines and the class files.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
share=$(( seconds / 3 > 0 ? seconds / 3 : 1 ))
out=build-fuzz
mkdir -p "$out/scenario_corpus" "$out/plan_line_corpus" "$out/class_file_corpus"
cp scenarios/*.scn "$out/scenario_corpus/"
n=0
for f in scenarios/*.scn; do
  sed -n '/^BEGIN_FLIGHTPLAN/,/^END_FLIGHTPLAN/p' "$f" | grep -v '_FLIGHTPLAN' | while IFS= read -r line; do
    n=$((n + 1)); printf '%s' "$line" > "$out/plan_line_corpus/$(basename "$f" .scn)-$n"
  done
done
find config -name '*.cfg' | while IFS= read -r f; do cp "$f" "$out/class_file_corpus/$(echo "$f" | tr '/' '_')"; done

flags=(-std=c++17 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -I. -Isrc
       -I/usr/include/eigen3)
messages=(sim/modules/message_text.cpp sim/modules/input_file.cpp)
clang++ "${flags[@]}" fuzz/scenario_fuzz.cpp sim/scenario/scenario.cpp sim/scenario/tokens.cpp sim/scenario/suggest.cpp \
  sim/scenario/plan_line.cpp sim/modules/data_path.cpp "${messages[@]}" -o "$out/scenario_fuzz"
clang++ "${flags[@]}" fuzz/plan_line_fuzz.cpp sim/scenario/tokens.cpp sim/scenario/plan_line.cpp sim/scenario/suggest.cpp \
  "${messages[@]}" -o "$out/plan_line_fuzz"
clang++ "${flags[@]}" fuzz/class_file_fuzz.cpp sim/modules/vessel_class.cpp sim/modules/data_path.cpp "${messages[@]}" \
  -o "$out/class_file_fuzz"

# -max_len leaves room for whole scenarios; crashes land in $out as <target>-crash-* files
for target in scenario plan_line class_file; do
  echo "== ${target}_fuzz, ${share} s"
  "$out/${target}_fuzz" -max_total_time="$share" -max_len=8192 -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$out/${target}-" "$out/${target}_corpus" 2>&1 | tail -n 12
done
