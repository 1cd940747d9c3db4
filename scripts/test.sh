#!/usr/bin/env bash
# Configures, builds and runs every test (a Release build unless the options say otherwise).
# Usage: scripts/test.sh [BUILD_DIR] [CMAKE_OPTIONS...]
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir="${1:-build}"
shift || true
jobs="$(nproc)"
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DZEF_BUILD_TESTS=ON -DZEF_BUILD_BENCH=ON "$@" >/dev/null
cmake --build "$build_dir" -j "$jobs"
ctest --test-dir "$build_dir" --output-on-failure -j "$jobs" --timeout 600
