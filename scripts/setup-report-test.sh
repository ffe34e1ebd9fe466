#!/usr/bin/env bash
# Installs what the report test needs to open the HTML report: Debian's chromium, only when it
# is missing. The page's charting library is inlined at build time (scripts/setup-web.sh), so
# the browser fetches nothing.
set -euo pipefail
if command -v chromium >/dev/null 2>&1 || command -v chromium-browser >/dev/null 2>&1; then
  exit 0
fi
"$(dirname "$0")/apt-install.sh" chromium
