#!/usr/bin/env bash
# Installs what is missing, builds, and starts pirukado.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
bash tools/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: starting pirukado on a virtual X display (xvfb-run)."
  exec xvfb-run -a -s "-screen 0 1600x1000x24" build/bin/pirukado
fi
exec build/bin/pirukado
