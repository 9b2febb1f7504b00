#!/usr/bin/env bash
# Makes the manual's pictures of the windows again (docs/manual/images), from
# the real windows on demo data, with the test that checks the manual's pages.
# Run it after a window changed, look at the pictures, and commit them.
#
#   scripts/manual-pictures.sh
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build-test -j"$(nproc)" --target tst_manual korva-admin >/dev/null
KORVA_MANUAL_PICTURES="$PWD/docs/manual/images" \
  ctest --test-dir build-test -R '^tst_manual$' --output-on-failure
echo "manual-pictures: the pictures are in docs/manual/images"
