#!/usr/bin/env bash
# Installs the Debian packages Zef Host needs. Packages already present are skipped; works as
# root or through sudo.
#
#   bash scripts/setup.sh           what building and running the host need
#   bash scripts/setup.sh --tests   that, plus what the test suite, the benchmarks and the
#                                   fuzz targets need (test libraries, clang, nginx, ...)
#   bash scripts/setup.sh --fuzz    the same (the fuzzing campaign needs nothing more)
#
# The test tools are run by the tests themselves, as the user's own processes. A package
# that ships a system service (nginx) is installed without being started, and without being
# started at the next boot.
set -euo pipefail

BUILD_PACKAGES=(
  build-essential cmake pkg-config
  libluajit-5.1-dev
  libcurl4-openssl-dev libzip-dev zlib1g-dev libssl-dev
  nlohmann-json3-dev libprotobuf-dev protobuf-compiler
  libpcre2-dev libsqlite3-dev libpng-dev libcli11-dev
  libsdl2-dev libsdl2-ttf-dev fonts-dejavu-core
)
# The second compiler: CI's sanitizer build and the fuzzing campaign use clang 16, whose
# libFuzzer builds the coroutine code with coverage (clang 14 cannot); llvm brings the
# symbolizer that names the lines of a sanitizer report; lld links its large sanitized test
# programs several times faster than the default linker.
TEST_PACKAGES=(
  ccache git clang-16 libclang-rt-16-dev lld-16 llvm luajit
  libgtest-dev libgmock-dev libbenchmark-dev
  zip unzip gzip curl nginx-light sqlite3 openssl python3 lua-check
  xvfb xdotool
  lintian debootstrap
)
# The system services that TEST_PACKAGES bring, as PACKAGE:SERVICE; never left to start.
TEST_SERVICES=(nginx-light:nginx)

packages=("${BUILD_PACKAGES[@]}")
services=()
case "${1:-}" in
  "") ;;
  --tests | --fuzz)
    packages+=("${TEST_PACKAGES[@]}")
    services=("${TEST_SERVICES[@]}")
    ;;
  *)
    echo "setup: unknown option '$1' (use no option, --tests or --fuzz)" >&2
    exit 2
    ;;
esac

missing=()
for pkg in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all packages present"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi

# While the packages install, a policy-rc.d answering 101 ("action forbidden") keeps dpkg's
# maintainer scripts from starting any service, under systemd and under sysvinit alike. One
# the machine already has is left in place.
POLICY=/usr/sbin/policy-rc.d
own_policy=false
if [ ${#services[@]} -gt 0 ] && [ ! -e "$POLICY" ]; then
  printf '#!/bin/sh\nexit 101\n' | $SUDO tee "$POLICY" >/dev/null
  $SUDO chmod 755 "$POLICY"
  own_policy=true
fi
remove_policy() {
  if $own_policy; then $SUDO rm -f "$POLICY"; fi
}
trap remove_policy EXIT

echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"

# The packages also arranged for their services to start at boot: undo that for the ones
# installed now (not for a service the machine already had), without asking a running init
# system (there may be none).
for entry in "${services[@]}"; do
  package="${entry%%:*}"
  service="${entry#*:}"
  if [[ " ${missing[*]} " != *" $package "* ]]; then continue; fi
  if [ -e "/lib/systemd/system/$service.service" ]; then
    $SUDO deb-systemd-helper disable "$service.service" >/dev/null 2>&1 || true
  fi
  if [ -e "/etc/init.d/$service" ] && [ ! -d /run/systemd/system ]; then
    $SUDO update-rc.d "$service" disable >/dev/null 2>&1 || true
  fi
done
