#!/usr/bin/env bash
# Run by scripts/package.sh --verify inside a fresh Debian 12 root, as root, with the
# packages in /tmp/debs and the tree they were built from in /tmp/herald: does what a
# user does with them, then purges them and checks that the root is as it was.
# Usage (in the root): verify-root.sh PACKAGE...
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive LC_ALL=C.UTF-8
ours=("$@")
say() { echo "verify: $*"; }

# What the root holds before: its packages and its files, less apt's and dpkg's own
# records, caches, logs, scratch space and run-time state. Of what the packages'
# dependencies bring, systemd and the system accounts leave a trace on their own purge
# (state folders, the host's identity, the account files' backups): theirs, not the
# packages'.
snapshot() {
  dpkg-query -W -f='${Package} ${Status}\n' | sort >"$1.packages"
  find / -xdev \( -path /proc -o -path /tmp -o -path /run -o -path /var/lib/apt -o -path /var/lib/dpkg \
    -o -path /var/cache -o -path /var/log -o -path /root -o -path /var/lib/systemd -o -path /var/lib/private \) \
    -prune -o -print |
    grep -v -x -E '/etc/(passwd|group|shadow|gshadow|subuid|subgid)-|/etc/(hosts|machine-id|mtab)' |
    sort >"$1.files"
}

snapshot /tmp/before

say "apt update"
apt update
say "apt install ./*.deb"
(cd /tmp/debs && apt install -y ./*.deb)
# A program built against them needs no other development package than a compiler
# and CMake.
say "apt install cmake g++"
apt install -y cmake g++

mkdir -m 700 /tmp/runtime
export XDG_RUNTIME_DIR=/tmp/runtime
libdir=lib/$(gcc -print-multiarch)
package=/usr/$libdir/herald/libHerald.so

say "the README's examples, built against /usr"
cmake -DPREFIX=/usr -DLIBDIR="$libdir" -DHERALD_PACKAGE="$package" -DSOURCE_DIR=/tmp/herald \
  -DWORK_DIR=/tmp/consumer -P /tmp/herald/tests/consumer/run_consumer.cmake

say "formconvert --help"
formconvert --help | grep -q '^usage: formconvert'
say "herald_designer --headless"
herald_designer --headless --package "$package" --list --drop THerald --set Herald1.ColorTime=1500 \
  --write /tmp/form1.dfm
grep -q 'ColorTime = 1500' /tmp/form1.dfm || { echo "the designer wrote no strip:"; cat /tmp/form1.dfm; exit 1; }
rm /tmp/form1.dfm

# What the packages put in the root, to look for once they are gone.
files=()
for p in "${ours[@]}"; do
  while IFS= read -r f; do
    if [ -f "$f" ] || [ -L "$f" ]; then files+=("$f"); fi
  done < <(dpkg -L "$p")
done

# With everything they brought: what nothing left depends on goes, even when a package
# of the root recommends it.
say "apt purge --autoremove ${ours[*]} cmake g++"
apt purge --autoremove -y -o APT::AutoRemove::RecommendsImportant=false \
  -o APT::AutoRemove::SuggestsImportant=false "${ours[@]}" cmake g++
rm -rf /tmp/consumer /tmp/runtime

for f in "${files[@]}"; do
  if [ -e "$f" ] || [ -L "$f" ]; then
    echo "left behind: $f"
    exit 1
  fi
done
for p in "${ours[@]}"; do
  if dpkg-query -W "$p" >/dev/null 2>&1; then
    echo "dpkg still knows $p: $(dpkg-query -W -f='${Status}' "$p")"
    exit 1
  fi
done
snapshot /tmp/after
if ! diff -u /tmp/before.packages /tmp/after.packages || ! diff -u /tmp/before.files /tmp/after.files; then
  echo "the root is not as it was before the packages came"
  exit 1
fi
say "purged: no package, file or folder of theirs is left"
