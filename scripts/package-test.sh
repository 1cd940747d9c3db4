#!/usr/bin/env bash
# Makes the Debian package from a build folder, checks it with lintian, and installs it in a
# fresh Debian 12 root as a user would: the demo runs from the installed path, `man zefhost`
# shows the manual page, a copy of the demo's source tree packs and verifies, and `apt remove`
# leaves no file of the package behind.
#
#   bash scripts/package-test.sh [BUILD_DIR]      (root: it bootstraps and enters a chroot)
#
# The bare Debian 12 root is made once with debootstrap from the machine's own mirror and kept
# as a tarball (ZEF_FRESH_ROOT_CACHE, default /var/cache/zefhost/bookworm-minbase.tgz); every
# run unpacks a new copy of it.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cache=${ZEF_FRESH_ROOT_CACHE:-/var/cache/zefhost/bookworm-minbase.tgz}

say() { echo "package-test: $*"; }
fail() { say "$*" >&2; exit 1; }
[ "$(id -u)" -eq 0 ] || fail "needs root (debootstrap and chroot)"

(cd "$build" && cpack -G DEB >/dev/null 2>&1) || fail "cpack could not make the package"
deb=$(ls "$build"/zefhost_*_amd64.deb)
say "made $deb"
if ! findings=$(lintian --fail-on error,warning "$deb" 2>&1); then
    echo "$findings" | grep -v 'root privileges' >&2
    fail "lintian reports faults in $deb"
fi
say "lintian: clean"

if [ ! -f "$cache" ]; then
    mirror=$(awk '/^URIs:/ {print $2; exit}' /etc/apt/sources.list.d/debian.sources 2>/dev/null || true)
    mirror=${mirror:-http://deb.debian.org/debian}
    staging=$(mktemp -d /tmp/zef-bootstrap.XXXXXX)
    say "bootstrapping a bare Debian 12 root from $mirror (once)"
    debootstrap --variant=minbase bookworm "$staging" "$mirror" >"$staging.log" 2>&1 ||
        { tail -5 "$staging.log"; rm -rf "$staging" "$staging.log"; fail "debootstrap failed"; }
    mkdir -p "$(dirname "$cache")"
    tar -C "$staging" -czf "$cache.tmp" . && mv "$cache.tmp" "$cache"
    rm -rf "$staging" "$staging.log"
fi

root=$(mktemp -d /tmp/zef-fresh-root.XXXXXX)
cleanup() {
    umount "$root/dev/pts" "$root/dev" "$root/proc" 2>/dev/null || true
    rm -rf --one-file-system "$root"
}
trap cleanup EXIT
tar -C "$root" -xzf "$cache"
cp /etc/resolv.conf "$root/etc/resolv.conf"
[ -f /etc/apt/sources.list.d/debian.sources ] && cp /etc/apt/sources.list.d/debian.sources "$root/etc/apt/sources.list.d/"
mount -t proc proc "$root/proc"
mount --bind /dev "$root/dev"
mount --bind /dev/pts "$root/dev/pts"
cp "$deb" "$root/tmp/"
in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 bash -c "$1"; }

say "installing $(basename "$deb") with apt in a fresh root"
in_root "export DEBIAN_FRONTEND=noninteractive; apt-get update -qq && apt-get install -y -qq man-db &&
         apt-get install -y -qq /tmp/$(basename "$deb")" >"$root/tmp/apt.log" 2>&1 ||
    { tail -5 "$root/tmp/apt.log"; fail "apt could not install the package"; }
in_root "dpkg -L zefhost" >"$root/tmp/files"

in_root "cd /tmp && zefhost run /usr/share/zefhost/demo --strict > run.log 2>&1 && grep -q quitting run.log" ||
    { tail -5 "$root/tmp/run.log"; fail "the installed demo did not run to its end"; }
say "the installed demo ran and quit by itself"
in_root "man zefhost 2>/dev/null | grep -q 'zefhost run CONTENT'" || fail "man zefhost does not show the manual page"
say "man zefhost shows the manual page"
in_root "cd /tmp && cp -r /usr/share/zefhost/demo-source mygame && zefhost pack mygame mygame-build --encrypt >/dev/null &&
         zefhost verify mygame-build >/dev/null" || fail "the installed tool did not pack and verify a copy of the demo"
say "the installed tool packed and verified a copy of the demo's source tree"

in_root "DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq zefhost >/dev/null" || fail "apt could not remove the package"
left=$(while read -r path; do
    if [ -e "$root$path" ] && [ ! -d "$root$path" ]; then echo "$path"; fi
    if [ -d "$root$path" ] && [[ $path == */zefhost* ]]; then echo "$path/"; fi
done <"$root/tmp/files")
[ -z "$left" ] || fail "apt remove left files of the package: $left"
say "apt remove left nothing of the package"
say "passed"
