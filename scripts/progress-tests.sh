#!/usr/bin/env bash
# Shows a ctest run's progress and keeps its whole output in a log:
#   ctest --test-dir DIR --output-on-failure 2>&1 | scripts/progress-tests.sh LOG
# Prints on standard output a progress line (redrawn in place on a terminal, otherwise one every
# few seconds), each failed test in full with its output as it ends, then ctest's closing summary
# ("100% tests passed, 0 tests failed out of N" and what follows it) and where the log is.
set -uo pipefail
log=$1
source "$(dirname "$0")/progress.sh"
: > "$log"
start=$SECONDS
last_print=$SECONDS
done_count=0 total="?" failed=0
in_failure=false in_summary=false
tty=false
[ -t 1 ] && tty=true

progress() { printf 'testing: %s/%s done, %s failed, %s s' "$done_count" "$total" "$failed" "$((SECONDS - start))"; }
say() { if $tty; then printf '\r\033[K%s\n' "$1"; else printf '%s\n' "$1"; fi; }
result_line='^ *([0-9]+)/([0-9]+) +Test +#[0-9]+: '

on_line() {
  local line=$1
  printf '%s\n' "$line" >> "$log"
  if $in_summary; then say "$line"; return; fi
  if [[ $line =~ ^[0-9]+%\ tests\ passed ]]; then
    in_summary=true in_failure=false
    say ""; say "$line"
    return
  fi
  if [[ $line =~ $result_line ]]; then
    done_count=${BASH_REMATCH[1]} total=${BASH_REMATCH[2]} in_failure=false
    if [[ $line == *'***'* && $line != *'***Skipped'* ]]; then
      failed=$((failed + 1)) in_failure=true
      say "$line"
    fi
    $tty && progress
    return
  fi
  if [[ $line =~ ^\ *Start\ +[0-9]+: ]]; then in_failure=false; return; fi
  # A failed test's output; otherwise what ctest says besides its usual lines ("No tests were
  # found", an error), which a reader needs too.
  if $in_failure; then say "$line"; return; fi
  case "$line" in ''|'Test project '*|'Internal ctest changing into directory: '*) ;; *) say "$line" ;; esac
}

on_tick() {
  if ! $tty && ! $in_summary && [ $((SECONDS - last_print)) -ge "$progress_seconds" ]; then
    progress; echo
    last_print=$SECONDS
  fi
}

follow_lines on_line on_tick
$tty && ! $in_summary && printf '\r\033[K'
echo "full test log: $log"
exit 0
