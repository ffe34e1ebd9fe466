#!/usr/bin/env bash
# Remakes the README's picture of the report, docs/report.png: flies the default scenario through
# scripts/run.sh and photographs the top of its report.html in headless Chromium.
#   scripts/report-screenshot.sh [WIDTHxHEIGHT]   (default 1000x720)
set -euo pipefail
cd "$(dirname "$0")/.."
size=${1:-1000x720}
[[ $size =~ ^[0-9]+x[0-9]+$ ]] || { echo "usage: scripts/report-screenshot.sh [WIDTHxHEIGHT]" >&2; exit 2; }
scripts/setup-report-test.sh
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
scripts/run.sh scenarios/armed_sortie.scn --quiet --out "$out/run"
browser=$(command -v chromium || command -v chromium-browser)
# Chromium's sandbox will not start as root; a user's run keeps it
sandbox=()
[ "$(id -u)" -eq 0 ] && sandbox=(--no-sandbox)
"$browser" --headless "${sandbox[@]}" --disable-gpu --no-first-run --disable-background-networking \
  --disable-component-update --disable-sync --hide-scrollbars --virtual-time-budget=10000 \
  --window-size="${size/x/,}" --screenshot="$out/report.png" "file://$out/run/report.html" 2>/dev/null
cp "$out/report.png" docs/report.png
echo "docs/report.png ($(stat -c %s docs/report.png) bytes)"
