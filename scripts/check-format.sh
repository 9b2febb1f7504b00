#!/usr/bin/env bash
# Fails when a C++ file under src/, tests/ or bench/ is not laid out as
# .clang-format says, and names those files. To fix them:
#   clang-format -i FILE...
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v clang-format >/dev/null; then
  echo "check-format: clang-format is not installed (scripts/install-deps.sh --test installs it)" >&2
  exit 2
fi

mapfile -t files < <(find src tests bench -type f \( -name '*.cpp' -o -name '*.h' \) | LC_ALL=C sort)
echo "check-format: checking ${#files[@]} files under src/, tests/ and bench/ with $(clang-format --version)"

# One run over every file; each place to change is reported as
# "FILE:LINE:COLUMN: error: code should be clang-formatted".
status=0
report=$(clang-format --dry-run --Werror "${files[@]}" 2>&1) || status=$?
if ((status == 0)); then
  echo "check-format: every file is formatted."
  exit 0
fi
mapfile -t unformatted < <(sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' <<<"$report" | LC_ALL=C sort -u)
if ((${#unformatted[@]} == 0)); then
  # Not a layout finding: clang-format itself failed.
  echo "$report" >&2
  exit 2
fi
echo "check-format: ${#unformatted[@]} file(s) not formatted per .clang-format (fix with clang-format -i):"
printf '  %s\n' "${unformatted[@]}"
exit 1
