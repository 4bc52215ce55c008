#!/usr/bin/env bash
# Installs what is missing, builds and opens the designer window with the design-time
# package Herald loaded. Options go to the designer (see --help), e.g. a form file.
# It needs a desktop session (DISPLAY or WAYLAND_DISPLAY); without one it says so, and
# with --virtual it runs on a virtual X server of its own (the window is not seen).
# Usage: scripts/designer.sh [--virtual] [the designer's options]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh
virtual=false
if [ "${1:-}" = --virtual ]; then
  virtual=true
  shift
fi
# --headless and --help open no window.
headless=false
for a in "$@"; do
  case "$a" in --headless | --help) headless=true ;; esac
done
$virtual || $headless || need_display "./scripts/designer.sh --virtual"
bash scripts/setup.sh
build_targets herald_designer Herald
private_runtime_dir
designer=(build/default/designer/herald_designer --package build/default/package/libHerald.so "$@")
if $virtual; then
  echo "designer.sh: the designer runs on a virtual display; Ctrl+C ends it"
  QT_QPA_PLATFORM=xcb exec xvfb-run -a "${designer[@]}"
fi
exec "${designer[@]}"
