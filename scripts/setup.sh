#!/usr/bin/env bash
# Installs what the build, the tests and the demo need from Debian 12 packages.
# Does nothing when everything is already there; uses sudo when not run as root.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-base-private-dev libqt6test6 qt6-qpa-plugins libgl-dev
  qt6-tools-dev designer-qt6 libqt6opengl6-dev
  libcanberra-dev libcanberra-pulse sound-theme-freedesktop
  fonts-liberation2
  xvfb xauth x11-utils libxcb1-dev xdotool
  qt6-wayland sway grim wtype libwayland-dev libxkbcommon-dev
  orca speech-dispatcher at-spi2-core dbus python3-pyatspi
)
# Only for fuzz/run (scripts/setup.sh fuzz): clang and its fuzzer runtime.
fuzz_packages=(clang-14 libclang-rt-14-dev)
# Only for scripts/package.sh (scripts/setup.sh package): dpkg-shlibdeps, which finds
# the Debian package's dependencies.
package_packages=(dpkg-dev)
case "${1:-}" in
  fuzz) packages+=("${fuzz_packages[@]}") ;;
  package) packages+=("${package_packages[@]}") ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "setup: installing ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
