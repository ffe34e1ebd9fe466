# Sourced by the progress filters: follow_lines ON_LINE ON_TICK reads standard input line by line,
# calls ON_LINE with each line as it comes and ON_TICK about once a second, also while nothing
# comes (a long compile, a slow test), so a filter can print a line every few seconds.
# TAVRIN_PROGRESS_SECONDS: the seconds between progress lines when not on a terminal.
progress_seconds=${TAVRIN_PROGRESS_SECONDS:-5}

follow_lines() {
  local on_line=$1 on_tick=$2 chunk partial="" status
  while :; do
    if IFS= read -r -t 1 chunk; then
      "$on_line" "$partial$chunk"
      partial=""
    else
      status=$?
      if [ "$status" -gt 128 ]; then   # timed out: keep what came of the line so far
        partial+=$chunk
      else                             # end of input, perhaps after a last line without newline
        [ -z "$partial$chunk" ] || "$on_line" "$partial$chunk"
        return 0
      fi
    fi
    "$on_tick"
  done
}
