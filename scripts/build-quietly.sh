#!/usr/bin/env bash
# Builds as scripts/build.sh does, with its output in DIR/build.log and only its progress,
# warnings and errors on standard error (scripts/progress-build.sh); a failed build prints the
# log's last lines: scripts/build-quietly.sh DIR WHAT [cmake options]   (WHAT: for the first line)
set -euo pipefail
cd "$(dirname "$0")/.."
dir=$1 what=$2
shift 2
mkdir -p "$dir"
log="$dir/build.log"
echo "building $what in $dir/ (log: $log) ..." >&2
start=$SECONDS
set +e
scripts/build.sh "$dir" "$@" 2>&1 | scripts/progress-build.sh "$log"
status=${PIPESTATUS[0]}
set -e
if [ "$status" -ne 0 ]; then
  echo "the build failed; its last lines ($log):" >&2
  tail -n 30 "$log" >&2
  exit "$status"
fi
echo "built in $((SECONDS - start)) s" >&2
