#!/usr/bin/env bash
# Installs what is missing, builds and starts the demonstration program, Showcase.
# It needs a desktop session (DISPLAY or WAYLAND_DISPLAY); without one it says so, and
# with --virtual it runs on a virtual X server of its own (the window is not seen).
# Usage: scripts/run.sh [--virtual] [Showcase's options]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh
virtual=false
if [ "${1:-}" = --virtual ]; then
  virtual=true
  shift
fi
$virtual || need_display "./scripts/run.sh --virtual"
bash scripts/setup.sh
build_targets Showcase
private_runtime_dir
# Started beside its sample.msg, where Load from File opens.
cd build/default/demo
if $virtual; then
  echo "run.sh: Showcase runs on a virtual display; Ctrl+C ends it"
  QT_QPA_PLATFORM=xcb exec xvfb-run -a ./Showcase "$@"
fi
exec ./Showcase "$@"
