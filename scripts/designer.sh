#!/usr/bin/env bash
# Installs what is missing, builds and opens the designer window with the design-time
# package Herald loaded. Options go to the designer (see --help), e.g. a form file.
# It needs a desktop session (DISPLAY or WAYLAND_DISPLAY); without one, run it
# under a virtual display: xvfb-run -a scripts/designer.sh
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target herald_designer Herald
exec build/default/designer/herald_designer --package build/default/package/libHerald.so "$@"
