#!/usr/bin/env bash
# Installs what is missing, builds and starts the program. Without a desktop
# session (no DISPLAY or WAYLAND_DISPLAY) the program runs on a virtual X
# display, so that it starts instead of aborting.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
bash tools/build.sh
program="${BUILD_DIR:-build}/src/app/Tessro2008"
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$program" "$@"
fi
if ! command -v xvfb-run >/dev/null; then
  echo "Tessro needs a desktop session: start it from one, or install xvfb" >&2
  echo "(tools/install-deps.sh as root) to run it on a virtual display." >&2
  exit 1
fi
echo "No display found: starting Tessro on a virtual display (xvfb-run)." >&2
exec xvfb-run -a "$program" "$@"
