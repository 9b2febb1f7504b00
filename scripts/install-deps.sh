#!/usr/bin/env bash
# Installs the Debian packages KORVA needs to build and run (and, with --test,
# the tools its tests use; with --bench, those of scripts/bench.sh). Packages already installed are left alone, so a
# second run is quick.
set -euo pipefail

packages=(
  cmake g++ make pkg-config lld
  qt6-base-dev qt6-multimedia-dev qt6-charts-dev libqt6opengl6-dev libqt6sql6-sqlite libqt6sql6-psql libgl-dev
  libsqlite3-dev sqlite3 libpq-dev
  postgresql-client
  libzint-dev mdbtools-dev
  fonts-liberation
)
if [[ "${1:-}" == "--test" ]]; then
  packages+=(zbar-tools poppler-utils xvfb xauth imagemagick libbenchmark-dev clang-format
    postgresql postgresql-contrib)
elif [[ "${1:-}" == "--bench" ]]; then
  packages+=(libbenchmark-dev jq bsdextrautils)
fi

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
if ((${#missing[@]} == 0)); then
  exit 0
fi

sudo=""
if [[ $(id -u) -ne 0 ]]; then
  sudo="sudo"
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
