#!/usr/bin/env bash
# Builds KORVA and starts it. On the first run it creates a demo data set in
# the program folder (build/bin), so there is something to look at at once.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DKORVA_BUILD_TESTS=OFF >/dev/null
cmake --build build -j"$(nproc)"

program_dir=build/bin
if [[ ! -f "$program_dir/KORVA.MDB" ]]; then
  echo "First run: creating demo databases in $program_dir"
  "$program_dir/korva-admin" init --demo "$program_dir"
fi

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "KORVA is built and its databases are ready in $program_dir, but there is no display" >&2
  echo "to show its windows on. Start it from a desktop session: $program_dir/korva" >&2
  exit 1
fi
exec "$program_dir/korva"
