#!/usr/bin/env bash
# Checks the layout of the sources, builds KORVA with its tests (warnings are
# errors) and runs every test, with a private PostgreSQL server started for the
# run and stopped at its end.
#
#   scripts/test.sh [--no-server]
#
# --no-server  starts no server: the tests that need one skip. A server the
#              caller names in KORVA_TEST_SERVER (a libpq URL) is used instead
#              of starting one.
set -euo pipefail
cd "$(dirname "$0")/.."

start_server=1
while (($#)); do
  case "$1" in
    --no-server) start_server=0; shift ;;
    -h|--help) sed -n '2,10p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "test.sh: unknown option $1 (see --help)" >&2; exit 2 ;;
  esac
done
if [[ -n "${KORVA_TEST_SERVER:-}" ]]; then
  start_server=0
fi

scripts/install-deps.sh --test
scripts/check-format.sh

if ((start_server)); then
  server_dir="$(mktemp -d "${TMPDIR:-/tmp}/korva-pg.XXXXXX")"
  # Stops the server however the run ends: a failed build or test included.
  stop_server() {
    local status=$?
    if ! scripts/pg-server.sh stop "$server_dir"; then
      echo "test.sh: could not stop the test server in $server_dir" >&2
      ((status)) || status=1
    fi
    exit "$status"
  }
  trap stop_server EXIT
  # On a signal, let the running step end first: stopping a server that is
  # still starting would race with it.
  trap 'exit 130' INT
  trap 'exit 143' TERM
  KORVA_TEST_SERVER="$(scripts/pg-server.sh start "$server_dir")"
  export KORVA_TEST_SERVER
elif [[ -n "${KORVA_TEST_SERVER:-}" ]]; then
  echo "test.sh: using the server in KORVA_TEST_SERVER"
else
  echo "test.sh: no PostgreSQL server; the tests that need one skip"
fi

cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build-test -j"$(nproc)"
ctest --test-dir build-test --output-on-failure -j"$(nproc)"
