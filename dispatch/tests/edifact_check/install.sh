#!/usr/bin/env bash
# Installs the pinned EDIFACT reader (package-lock.json) into the given build folder, once per
# lockfile: node_modules never lands in the source tree.
set -euo pipefail
src="$(cd "$(dirname "$0")" && pwd)"
dest="$1"
mkdir -p "$dest"
if [ -f "$dest/node_modules/edifact/package.json" ] && cmp -s "$src/package-lock.json" "$dest/package-lock.json"; then
  exit 0
fi
cp "$src/package.json" "$src/package-lock.json" "$dest/"
npm ci --prefix "$dest" --no-audit --no-fund --silent
