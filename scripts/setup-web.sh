#!/usr/bin/env bash
# Installs the report page's charting library (uPlot, pinned by sim/report/web/package-lock.json)
# into a folder of the build tree: scripts/setup-web.sh DIR. The build inlines it into the page;
# nothing is fetched when a report is opened. Quick when the pinned version is there already.
set -euo pipefail
src="$(cd "$(dirname "$0")/.." && pwd)/sim/report/web"
dir=${1:?usage: scripts/setup-web.sh DIR}
mkdir -p "$dir"
if cmp -s "$src/package-lock.json" "$dir/package-lock.json" && [ -f "$dir/node_modules/uplot/dist/uPlot.iife.min.js" ]; then
  exit 0
fi
if ! command -v npm >/dev/null 2>&1; then
  echo "installing: npm"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq npm >/dev/null
fi
cp "$src/package.json" "$src/package-lock.json" "$dir/"
# --ignore-scripts: no install script of a package runs on this machine
(cd "$dir" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
