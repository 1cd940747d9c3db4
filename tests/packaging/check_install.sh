#!/usr/bin/env bash
# Installs the build into a fresh prefix and uses it as a user would: the demo runs from the
# installed path, and the installed source tree packs and verifies. Usage: check_install.sh BUILD WORK
set -euo pipefail
build=$1 work=$2
rm -rf "$work"
cmake --install "$build" --prefix "$work/usr" >/dev/null
zefhost=$work/usr/bin/zefhost
for path in share/zefhost/demo/Resources share/zefhost/demo-source/packages share/man/man1/zefhost.1.gz \
            share/bash-completion/completions/zefhost share/doc/zefhost/copyright share/doc/zefhost/docs/content.md; do
    [ -e "$work/usr/$path" ] || { echo "the installation lacks $path"; exit 1; }
done
"$zefhost" run "$work/usr/share/zefhost/demo" --strict --data "$work/data" 2>"$work/run.log" ||
    { tail -5 "$work/run.log"; echo "the installed demo did not run"; exit 1; }
grep -q quitting "$work/run.log" || { echo "the installed demo did not quit by itself"; exit 1; }
cp -r "$work/usr/share/zefhost/demo-source" "$work/mygame"
"$zefhost" pack "$work/mygame" "$work/mygame-build" --encrypt >/dev/null
"$zefhost" verify "$work/mygame-build"
