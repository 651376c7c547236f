#!/usr/bin/env bash
# Full set-up and test run on a fresh Debian machine: installs what is missing, configures,
# builds with all cores, runs every test, then a short smoke run of every fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build -j"$(nproc)"
ctest --test-dir build --output-on-failure -j"$(nproc)" --timeout 300
bash scripts/fuzz.sh 10
