# Sourced by the scripts that start programs (run.sh, designer.sh, fuzz/run), from the top of the
# tree.

# Stops, in one line, when the program could not open a window here, naming the command
# that runs it on a virtual display instead. A platform other than X11 and Wayland asked
# for by name (QT_QPA_PLATFORM, e.g. offscreen) is left to Qt.
need_display() {
  local virtual_command=$1
  case "${QT_QPA_PLATFORM:-}" in
    "" | xcb*) ;;
    wayland*)
      [ -n "${WAYLAND_DISPLAY:-}" ] && return 0
      echo "$(basename "$0"): QT_QPA_PLATFORM asks for Wayland, but there is no Wayland session here (WAYLAND_DISPLAY is not set); run it on a virtual X display: $virtual_command" >&2
      exit 1
      ;;
    *) return 0 ;;
  esac
  [ -n "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ] && return 0
  if [ -n "${DISPLAY:-}" ]; then
    # xdpyinfo comes with the set-up; before it, the X server is taken at its word.
    if ! command -v xdpyinfo >/dev/null || xdpyinfo >/dev/null 2>&1; then
      return 0
    fi
    echo "$(basename "$0"): the X display $DISPLAY does not answer; run it on a virtual display: $virtual_command" >&2
    exit 1
  fi
  echo "$(basename "$0"): no display here (neither DISPLAY nor WAYLAND_DISPLAY is set); run it on a virtual display: $virtual_command" >&2
  exit 1
}

# Outside a desktop session nobody made the user's runtime folder: the programs get one
# of their own in the build tree (Qt wants it private to the user).
private_runtime_dir() {
  if [ -z "${XDG_RUNTIME_DIR:-}" ] || [ ! -d "$XDG_RUNTIME_DIR" ]; then
    export XDG_RUNTIME_DIR="$PWD/build/runtime"
    mkdir -p "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
  fi
}

# Configures (quietly: it says so) and builds the given targets of the preset default,
# with the build's own progress.
build_targets() {
  [ -f build/default/CMakeCache.txt ] || echo "$(basename "$0"): configuring build/default..."
  cmake --preset default >/dev/null
  cmake --build --preset default -j "$(nproc)" --target "$@"
}
