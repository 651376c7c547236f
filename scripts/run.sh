#!/usr/bin/env bash
# The main job: installs what is missing, builds tamrok optimised (Release, in build-release/; the
# tests use the Debug build in build/) and runs it with examples/Tamrok.INI in build/tamrok-run/
# (where the INI's import, backup and error folders and last_log.txt live).
# Arguments go to tamrok, e.g. "/T" for a silent run. Exits with tamrok's exit code.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$(pwd)"
bash scripts/install-deps.sh
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-release --target tamrok -j"$(nproc)"

run="$root/build/tamrok-run"
mkdir -p "$run/import" "$run/zalohy" "$run/chyby"
cd "$run"
rm -f last_log.txt
status=0
"$root/build-release/importer/tamrok" "$@" "$root/examples/Tamrok.INI" || status=$?
echo "tamrok skončil s kódem $status."
if [ -f last_log.txt ]; then
  echo "--- $run/last_log.txt"
  iconv -f "${ANSI_CODEPAGE:-WINDOWS-1250}" -t UTF-8 < last_log.txt | sed 's/\r$//' | tr '\r' '\n'
fi
exit "$status"
