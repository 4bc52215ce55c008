#!/usr/bin/env bash
# Builds the Debian package of the whole with CPack: build/package/herald_<version>_<arch>.deb
# (run-time library, development files, design library, design host, design package),
# from the preset "package" (a release build installed under /usr).
#
# With --verify it then proves the package on this machine: installs it with apt,
# builds and runs the README's examples against /usr as an outside project would, and
# removes the package again, so that the machine is left as it was. That needs root
# (or sudo) and refuses to run when a package named herald is installed already.
# Usage: scripts/package.sh [--verify]
set -euo pipefail
cd "$(dirname "$0")/.."
verify=false
case "${1:-}" in
  "") ;;
  --verify) verify=true ;;
  *) echo "usage: scripts/package.sh [--verify]" >&2; exit 2 ;;
esac

bash scripts/setup.sh package
cmake --preset package >/dev/null
cmake --build --preset package -j "$(nproc)"
rm -f build/package/herald_*.deb
cpack --preset package
deb=$(ls build/package/herald_*.deb)
echo "package: $deb"
$verify || exit 0

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
if dpkg-query -W -f='${Status}' herald 2>/dev/null | grep -q "install ok installed"; then
  echo "package.sh: a package herald is installed already; remove it first (apt remove herald)" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
# Purged, not only removed: dpkg keeps no record of it afterwards.
remove() { "${sudo_cmd[@]}" apt-get purge -y -qq herald </dev/null; }
trap remove EXIT
# apt resolves the package's dependencies from the archive, as on a fresh machine.
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "./$deb" </dev/null

libdir=$(sed -n 's/^CMAKE_INSTALL_LIBDIR:PATH=//p' build/package/CMakeCache.txt)
cmake -DPREFIX=/usr -DLIBDIR="$libdir" -DSOURCE_DIR="$PWD" -DWORK_DIR="$PWD/build/package/consumer" \
  -P tests/consumer/run_consumer.cmake
echo "package.sh: $deb installs, and the README's examples build and run against it"
