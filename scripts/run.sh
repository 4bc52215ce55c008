#!/usr/bin/env bash
# Installs what is missing, builds and starts the demonstration program, Showcase.
# It needs a desktop session (DISPLAY or WAYLAND_DISPLAY); without one, run it
# under a virtual display: xvfb-run -a scripts/run.sh
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target Showcase
# Started beside its sample.msg, where Load from File opens.
cd build/default/demo
exec ./Showcase "$@"
