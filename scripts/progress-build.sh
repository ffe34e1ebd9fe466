#!/usr/bin/env bash
# Shows a build's progress on standard error and keeps its whole output in a log:
#   scripts/build.sh DIR 2>&1 | scripts/progress-build.sh LOG
# On a terminal one line redrawn in place; otherwise a line every few seconds with the percentage
# reached. Warnings and errors are shown as they come.
set -uo pipefail
log=$1
source "$(dirname "$0")/progress.sh"
: > "$log"
start=$SECONDS
last_print=$SECONDS
percent="0%"
tty=false
[ -t 2 ] && tty=true
cols=$(tput cols 2>/dev/null || echo 80)

on_line() {
  printf '%s\n' "$1" >> "$log"
  case "$1" in
    *warning:*|*error:*)
      if $tty; then printf '\r\033[K%s\n' "$1" >&2; else printf '%s\n' "$1" >&2; fi ;;
    \[*%\]*)
      percent=${1#\[}; percent=${percent%%\]*}; percent=${percent// /}
      $tty && printf '\r\033[K%s' "${1:0:$((cols - 1))}" >&2 ;;
  esac
}

on_tick() {
  if ! $tty && [ $((SECONDS - last_print)) -ge "$progress_seconds" ]; then
    echo "  building: $percent after $((SECONDS - start)) s" >&2
    last_print=$SECONDS
  fi
}

follow_lines on_line on_tick
$tty && printf '\r\033[K' >&2
exit 0
