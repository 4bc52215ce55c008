#!/usr/bin/env bash
# Installs what the build, the tests and the demo need from Debian 12 packages.
# Does nothing when everything is already there; uses sudo when not run as root.
# apt's own output goes to build/setup.log, shown only when it fails; what is being
# installed, how much, and how far it got is said on the way.
# Usage: scripts/setup.sh [fuzz | verify]
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-base-private-dev libqt6test6 qt6-qpa-plugins libgl-dev
  qt6-tools-dev designer-qt6 libqt6opengl6-dev
  libcanberra-dev libcanberra-pulse sound-theme-freedesktop
  fonts-liberation2
  xvfb xauth x11-utils libxcb1-dev xdotool openbox
  qt6-wayland sway grim wtype libwayland-dev libxkbcommon-dev
  orca speech-dispatcher at-spi2-core dbus python3-pyatspi
  # The session bus of the notification test's own (tests/notificationbus.h).
  dbus-daemon
  # The Debian packages (scripts/package.sh, and the suite's test of it): debhelper
  # builds them, dpkg-shlibdeps (dpkg-dev) finds their dependencies with file's help,
  # lintian checks them.
  dpkg-dev debhelper file lintian
)
# Only for fuzz/run (scripts/setup.sh fuzz): clang and its fuzzer runtime.
fuzz_packages=(clang-14 libclang-rt-14-dev)
# Only for scripts/package.sh --verify (scripts/setup.sh verify): the fresh Debian root
# the packages are installed into.
verify_packages=(debootstrap)
case "${1:-}" in
  "") ;;
  fuzz) packages+=("${fuzz_packages[@]}") ;;
  verify) packages+=("${verify_packages[@]}") ;;
  *) echo "usage: scripts/setup.sh [fuzz | verify]" >&2; exit 2 ;;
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

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
mkdir -p "$(dirname "$0")/../build"
log="$(cd "$(dirname "$0")/../build" && pwd)/setup.log"
: >"$log"

# Runs apt-get with its output in the log; on failure, says so with the log's last lines.
run_apt() {
  if ! "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get "$@" </dev/null >>"$log" 2>&1; then
    failed "apt-get $1"
  fi
}
failed() {
  echo "setup: $1 failed; the last lines of $log:" >&2
  tail -n 25 "$log" >&2
  exit 1
}

echo "setup: ${#missing[@]} packages missing: ${missing[*]}"
echo "setup: reading the package lists..."
run_apt update
# What the install takes: every package apt adds for them, and what it downloads.
plan=$(LC_ALL=C apt-get install -s --no-install-recommends "${missing[@]}" 2>>"$log") || failed "apt-get install -s"
count=$(grep -c '^Inst ' <<<"$plan" || true)
bytes=$(LC_ALL=C apt-get install --print-uris -qq --no-install-recommends "${missing[@]}" 2>>"$log" |
  awk '{ s += $3 } END { printf "%d", s }') || failed "apt-get install --print-uris"
echo "setup: installing $count packages ($(( (bytes + 500000) / 1000000 )) MB to download)..."

# apt reports its progress on a descriptor of its own: each tenth of the download and of
# the installation is said as it is reached.
if ! "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive sh -c \
    'log=$1; shift; exec 3>&1 >>"$log" 2>&1 </dev/null; exec apt-get -o APT::Status-Fd=3 "$@"' \
    sh "$log" install -y -q --no-install-recommends "${missing[@]}" |
  awk -F: '
    $1 == "dlstatus" { p = int($3 / 10) * 10; if (p > dl && p > 0) { dl = p; printf "setup: downloaded %d%%\n", p; fflush() } }
    $1 == "pmstatus" { p = int($3 / 10) * 10; if (p > pm && p > 0) { pm = p; printf "setup: installed %d%%\n", p; fflush() } }'; then
  failed "apt-get install"
fi
echo "setup: done ($count packages)"
