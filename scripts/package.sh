#!/usr/bin/env bash
# Builds the Debian packages that debian/control lists as Debian builds them (debhelper):
# one per library, named after its SONAME, the development files, and the programs in
# packages of their own; then checks them with lintian, which must report no error and
# no warning. The packages land in DIR (default build/package), built from a copy of the
# tree in DIR/source; DIR/build.log holds the build's output.
#
# With --verify it then proves them in a fresh Debian 12 root (debootstrap; root or
# sudo, and the network to a Debian mirror): installs them as a user does
# (apt install ./*.deb), builds and runs the README's examples against /usr, runs
# formconvert and the designer's headless mode, purges them and checks that nothing of
# them is left. Nothing is installed on this machine itself.
# Usage: scripts/package.sh [--verify] [--dir DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
verify=false
dir=build/package
while [ $# -gt 0 ]; do
  case "$1" in
    --verify) verify=true ;;
    --dir) dir="${2:?--dir needs a folder}"; shift ;;
    *) echo "usage: scripts/package.sh [--verify] [--dir DIR]" >&2; exit 2 ;;
  esac
  shift
done

bash scripts/setup.sh
if $verify; then
  bash scripts/setup.sh verify
fi
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
log="$dir/build.log"
: >"$log"

# The tree as it stands, edits not yet committed included, without the build folders.
echo "package: copying the tree to $dir/source"
rm -rf "$dir/source"
mkdir -p "$dir/source"
if [ -e .git ] && command -v git >/dev/null; then
  git ls-files -z -co --exclude-standard |
    while IFS= read -r -d '' f; do
      if [ -e "$f" ] || [ -L "$f" ]; then printf '%s\0' "$f"; fi
    done | tar --null -T - -cf - | tar -xf - -C "$dir/source"
else
  tar --exclude=./build --exclude=./.git -cf - . | tar -xf - -C "$dir/source"
fi

rm -f "$dir"/*.deb
echo "package: building the packages (output in $log)..."
# The CMake build stays in DIR/obj from run to run, so that the next run builds only
# what changed. Its progress is said at each tenth.
if ! (cd "$dir/source" && HERALD_DEB_DIR="$dir" BUILDDIR="$dir/obj" \
      DEB_BUILD_OPTIONS="parallel=$(nproc)" debian/rules binary) </dev/null 2>&1 |
    tee -a "$log" |
    awk '
      match($0, /^\[ *[0-9]+%\]/) {
        p = int(substr($0, 2, RLENGTH - 2) / 10) * 10
        if (p > shown) { shown = p; printf "package: built %d%%\n", p; fflush() }
      }
      /^dpkg-deb: building package/ { sub(/.* in ./, ""); sub(/.\.$/, ""); printf "package: %s\n", $0; fflush() }'
then
  echo "package: the build failed; the last lines of $log:" >&2
  tail -n 30 "$log" >&2
  exit 1
fi
debs=("$dir"/*.deb)

# lintian as root says it would rather not be; that is no finding about the packages.
echo "package: checking them with lintian..."
if ! findings=$(lintian --fail-on error,warning "${debs[@]}" 2>&1); then
  grep -v 'running with root privileges' <<<"$findings" >&2 || true
  echo "package: lintian reports the errors and warnings above" >&2
  exit 1
fi
findings=$(grep -v 'running with root privileges' <<<"$findings" || true)
[ -z "$findings" ] || echo "$findings"
echo "package: lintian reports no error and no warning"
$verify || exit 0

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
root=$(mktemp -d "${TMPDIR:-/tmp}/herald-verify-XXXXXX")
cleanup() {
  "${sudo_cmd[@]}" umount "$root/proc" 2>/dev/null || true
  "${sudo_cmd[@]}" rm -rf --one-file-system "$root"
}
trap cleanup EXIT
vlog="$dir/verify.log"
: >"$vlog"

# From the mirror this machine installs from, else debootstrap's own.
mirror=$(apt-get indextargets --format '$(REPO_URI) $(CODENAME)' 'Created-By: Packages' 2>/dev/null |
  awk '$2 == "bookworm" { print $1; exit }')
echo "package: making a fresh Debian 12 root in $root (output in $vlog)..."
if ! "${sudo_cmd[@]}" debootstrap --variant=minbase bookworm "$root" ${mirror:+"$mirror"} >>"$vlog" 2>&1; then
  echo "package: debootstrap failed; the last lines of $vlog:" >&2
  tail -n 20 "$vlog" >&2
  exit 1
fi
"${sudo_cmd[@]}" mount -t proc proc "$root/proc"
"${sudo_cmd[@]}" cp /etc/resolv.conf "$root/etc/resolv.conf"
"${sudo_cmd[@]}" mkdir -p "$root/tmp/debs"
"${sudo_cmd[@]}" cp "${debs[@]}" "$root/tmp/debs/"
# The examples' sources and the script that builds them: the tree the packages came from.
"${sudo_cmd[@]}" cp -a "$dir/source" "$root/tmp/herald"
"${sudo_cmd[@]}" cp scripts/verify-root.sh "$root/tmp/"
names=()
for d in "${debs[@]}"; do
  names+=("$(dpkg-deb -f "$d" Package)")
done
if ! "${sudo_cmd[@]}" chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
    bash /tmp/verify-root.sh "${names[@]}" </dev/null 2>&1 | tee -a "$vlog" | grep --line-buffered '^verify:'; then
  echo "package: the check in the fresh root failed; the last lines of $vlog:" >&2
  tail -n 30 "$vlog" >&2
  exit 1
fi
echo "package: the packages install, work and purge without a trace in a fresh Debian 12 root"
