#!/usr/bin/env bash
# Installs what is missing, builds and starts the program. Without a display
# (a server, a container) the program runs on a virtual one: screenshots of
# its first windows are saved as PNG files and the program ends by itself.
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
build="${BUILD_DIR:-build}"
case "$build" in /*) ;; *) build="$PWD/$build" ;; esac
shot="${TESSRO_SCREENSHOT:-$build/first-window.png}"
echo "No display found: starting the program on a virtual display (Xvfb)."
TESSRO_SCREENSHOT="$shot" xvfb-run -a -s "-screen 0 1280x1024x24" "$program" "$@"
echo "Look at the program's first window: $shot (and at the main window in ${shot%.png}-main.png when the first was a dialog)"
