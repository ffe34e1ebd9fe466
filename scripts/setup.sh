#!/usr/bin/env bash
# Installs the Debian packages the build needs, if any is missing. Quick when all are there.
set -euo pipefail
packages=(cmake g++ make pkg-config libeigen3-dev libsndfile1-dev libcli11-dev nlohmann-json3-dev
          libgtest-dev libgmock-dev libbenchmark-dev binutils clang libclang-rt-14-dev libjs-three libncurses-dev
          libtomlplusplus-dev libsqlite3-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# npm installs the report's pinned charting library (scripts/setup-web.sh); any npm will do
command -v npm >/dev/null 2>&1 || missing+=(npm)
if [ ${#missing[@]} -gt 0 ]; then
  "$(dirname "$0")/apt-install.sh" "${missing[@]}"
fi
