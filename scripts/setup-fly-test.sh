#!/usr/bin/env bash
# Installs what the terminal test of 'tavrin-sim fly' needs: Debian's tmux, which runs the
# program in a pseudo-terminal and reads its screen back, only when it is missing.
set -euo pipefail
if command -v tmux >/dev/null 2>&1; then
  exit 0
fi
"$(dirname "$0")/apt-install.sh" tmux
