#!/usr/bin/env bash
# quiet_commands_test.sh REPOSITORY WORK_DIR
set -uo pipefail
repo=$1 work=$2
rm -rf "$work" && mkdir -p "$work"
failures=0
check() {   # check WHAT FILE grep-options PATTERN
  local what=$1 file=$2; shift 2
  if ! grep -q "$@" "$file"; then echo "FAILED: $what ($file):"; cat "$file"; failures=$((failures + 1)); fi
}
check_not() {
  local what=$1 file=$2; shift 2
  if grep -q "$@" "$file"; then echo "FAILED: $what ($file):"; cat "$file"; failures=$((failures + 1)); fi
}

# ctest's output with -j and --output-on-failure: a failed test's output follows its result line.
cat > "$work/ctest.txt" <<'OUT'
Test project /somewhere
    Start 1: Good.One
    Start 2: Bad.Two
1/3 Test #1: Good.One .........................   Passed    0.01 sec
2/3 Test #2: Bad.Two ..........................***Failed    0.02 sec
expected 3, got 4
at bad_test.cpp:12
    Start 3: Good.Three
3/3 Test #3: Good.Three .......................   Passed    0.01 sec

67% tests passed, 1 tests failed out of 3

Total Test time (real) =   0.05 sec

The following tests FAILED:
	  2 - Bad.Two (Failed)
OUT
"$repo/scripts/progress-tests.sh" "$work/tests.log" < "$work/ctest.txt" > "$work/tests.out"
check "the failed test's line" "$work/tests.out" -F '***Failed'
check "the failed test's output" "$work/tests.out" -F 'at bad_test.cpp:12'
check "ctest's summary line" "$work/tests.out" -F '67% tests passed, 1 tests failed out of 3'
check "what follows the summary" "$work/tests.out" -F 'Bad.Two (Failed)'
check "where the log is" "$work/tests.out" -F "full test log: $work/tests.log"
check_not "a passed test" "$work/tests.out" -F 'Good.One'
if ! cmp -s "$work/ctest.txt" "$work/tests.log"; then echo "FAILED: the log is not the whole output"; failures=$((failures + 1)); fi

# What ctest says besides its usual lines reaches the reader.
printf 'Test project /somewhere\nNo tests were found!!!\n' | "$repo/scripts/progress-tests.sh" "$work/none.log" > "$work/none.out"
check "ctest's own message" "$work/none.out" -F 'No tests were found'
check_not "ctest's usual lines" "$work/none.out" -F 'Test project'

# A build that goes quiet for a while still gets a progress line every second here.
{ echo "[ 10%] Building CXX object a.o"; sleep 2.5; echo "x.cpp:3:1: warning: unused"; echo "[ 50%] Building CXX object b.o"; } |
  TAVRIN_PROGRESS_SECONDS=1 "$repo/scripts/progress-build.sh" "$work/build.log" 2> "$work/build.err"
check "a warning as it comes" "$work/build.err" -F 'x.cpp:3:1: warning: unused'
check "progress while nothing comes" "$work/build.err" -E '^  building: 10% after [12] s'
check_not "build lines" "$work/build.err" -F 'Building CXX'
check "the log" "$work/build.log" -F '[ 50%] Building CXX object b.o'

# A real ctest run through the quiet command: its status, the failure in full, the summary.
mkdir -p "$work/project"
cat > "$work/project/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.20)
project(quiet NONE)
enable_testing()
add_test(NAME passes COMMAND ${CMAKE_COMMAND} -E echo "nothing to see")
add_test(NAME fails COMMAND ${CMAKE_COMMAND} -E env sh -c "echo the reason it failed; exit 3")
CMAKE
cmake -S "$work/project" -B "$work/project/build" > /dev/null
TAVRIN_JOBS=2 "$repo/scripts/test-quietly.sh" "$work/project/build" > "$work/run.out"
status=$?
[ "$status" -ne 0 ] || { echo "FAILED: a failing suite gave status 0"; failures=$((failures + 1)); }
check "the failure's output" "$work/run.out" -F 'the reason it failed'
check "ctest's summary line" "$work/run.out" -F '50% tests passed, 1 tests failed out of 2'
check_not "a passed test's output" "$work/run.out" -F 'nothing to see'

[ "$failures" -eq 0 ] && rm -rf "$work"
exit "$failures"
