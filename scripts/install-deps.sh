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
  nodejs npm
)

# A package counts as present when it is installed or an installed package provides it (a
# nodejs built elsewhere carries its own npm and refuses Debian's).
provided=" $(dpkg-query -W -f='${db:Status-Abbrev}|${Provides}\n' 2>/dev/null |
  awk -F'|' '$1 ~ /^ii/ && $2 != "" {print $2}' | tr ',' '\n' | sed 's/(.*)//; s/[[:space:]]//g' |
  tr '\n' ' ') "

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' &&
     [[ "$provided" != *" $p "* ]]; then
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
