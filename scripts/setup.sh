#!/usr/bin/env bash
# Installs every Debian package that building, testing and benchmarking need.
# Packages already present are skipped; works as root or through sudo.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config ccache git
  clang libclang-rt-14-dev
  libluajit-5.1-dev luajit
  libcurl4-openssl-dev libzip-dev zlib1g-dev libssl-dev
  nlohmann-json3-dev libprotobuf-dev protobuf-compiler
  libpcre2-dev libsqlite3-dev sqlite3 libpng-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  zip unzip gzip curl nginx-light openssl python3 lua-check
)

missing=()
for pkg in "${PACKAGES[@]}"; do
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

echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
