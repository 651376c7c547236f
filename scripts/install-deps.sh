#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only those that are missing.
# Idempotent, quiet and non-interactive; safe to run before every build.
set -euo pipefail

packages=(
  cmake ninja-build g++
  libgtest-dev libgmock-dev
  qt6-base-dev
  unixodbc-dev odbcinst tdsodbc libsqliteodbc
  libcurl4-openssl-dev libpugixml-dev
  python3-aiosmtpd
  # The release's default clang with the runtime of that same version (libFuzzer, sanitizers):
  # the unversioned names follow each Debian release.
  clang libclang-rt-dev
)
# The EDIFACT check of the tests needs node and npm: Debian's packages, unless both commands are
# there already (a nodejs package that bundles npm cannot stand beside Debian's npm).
if ! command -v node >/dev/null 2>&1 || ! command -v npm >/dev/null 2>&1; then
  packages+=(nodejs npm)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

# sudo does not pass the environment on, so the front end goes on the command line.
as_root=(env DEBIAN_FRONTEND=noninteractive)
if [ "$(id -u)" -ne 0 ]; then
  as_root=(sudo env DEBIAN_FRONTEND=noninteractive)
fi
echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get update -qq >/dev/null
"${as_root[@]}" apt-get install -y -qq --no-install-recommends \
  -o Dpkg::Options::=--force-confdef -o Dpkg::Options::=--force-confold "${missing[@]}" >/dev/null
