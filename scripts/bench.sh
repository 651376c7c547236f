#!/usr/bin/env bash
# Speed and memory of the readers and writers: installs what is missing, configures the Release
# build in build-release/ with the benchmarks (-DHELIOS_BENCH=ON), builds every bench program and
# runs each. Each prints its rows beside its floor (bench/bench_support.h says how to read them).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DHELIOS_BENCH=ON >/dev/null
# The outside EDIFACT tokenizer of the DELFOR floor (bench/edifact_floor.js), pinned, into the
# build folder only; a bench whose floor cannot run prints its rows without it.
edifact_version=1.2.12
edifact_package=build-release/npm/node_modules/edifact/package.json
if ! grep -q "\"version\": \"$edifact_version\"" "$edifact_package" 2>/dev/null; then
  npm install --prefix build-release/npm --no-save --no-audit --no-fund --silent \
    "edifact@$edifact_version" || echo "npm edifact@$edifact_version not installed: no DELFOR floor"
fi
mapfile -t benches < <(find bench -maxdepth 1 -name 'bench_*.cpp' -printf '%f\n' | sed 's/\.cpp$//' | sort)
cmake --build build-release -j"$(nproc)" --target "${benches[@]}"
for b in "${benches[@]}"; do
  echo "== $b"
  start=$SECONDS
  "build-release/bench/$b"
  echo "== $b: $((SECONDS - start)) s"
done
