#!/usr/bin/env bash
# Sets up, builds what a run needs and flies the default scenario headless:
# scripts/run.sh [tavrin-sim arguments]
# The build's messages go to standard error (one line redrawn in place on a terminal), so that
# standard output carries only the program's own output; a failed build shows its last lines.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
dir=build
mkdir -p "$dir"
log="$dir/build.log"
echo "building tavrin-sim, the modules and the sound add-on in $dir/ (log: $log) ..." >&2
start=$SECONDS
set +e
TAVRIN_TARGET=tavrin-run scripts/build.sh "$dir" -DTAVRIN_TESTS=OFF -DTAVRIN_BENCH=OFF 2>&1 |
  tee "$log" |
  if [ -t 2 ]; then
    cols=$(tput cols 2>/dev/null || echo 80)
    while IFS= read -r line; do
      case "$line" in
        *warning:*|*error:*) printf '\r\033[K%s\n' "$line" >&2 ;;
        \[*%\]*) printf '\r\033[K%s' "${line:0:$((cols - 1))}" >&2 ;;
      esac
    done
    printf '\r\033[K' >&2
  else
    grep -E 'warning:|error:' >&2 || true
  fi
status=${PIPESTATUS[0]}
set -e
if [ "$status" -ne 0 ]; then
  echo "the build failed; its last lines ($log):" >&2
  tail -n 30 "$log" >&2
  exit "$status"
fi
echo "built in $((SECONDS - start)) s" >&2
exec "$dir/bin/tavrin-sim" "$@"
