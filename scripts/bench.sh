#!/usr/bin/env bash
# Builds KORVA for speed (Release) and runs every benchmark on one town, then
# prints one table: case, the program's median, the median of the best plain
# SQLite query for the same rows, and their ratio.
#
#   scripts/bench.sh [--town DIR] [--json FILE] [--runs N]
#                    [--streets N] [--complaints N] [--work-orders N]
#                    [--trees N] [--years N] [--only NAME]
#                    [--no-server] [--load-seconds N]
#
# --town DIR   a town made by `korva-admin init` and filled by any generator;
#              it is copied first and never changed.
# otherwise    a town of the given size is generated (by default twice a big
#              town: 4,000 streets, 400,000 complaints, 600,000 work orders,
#              200,000 trees over 20 years).
# --json FILE  also writes the table as a JSON list of objects with "case",
#              "program_ms" and "bare_ms" (null where no plain query fits).
# --only NAME  runs only the benchmark programs whose name contains NAME.
# --no-server  skips the office load test (bench_officeload), which otherwise
#              runs 8 desks for --load-seconds (60) on a throwaway PostgreSQL
#              server started for it (scripts/pg-server.sh) and stopped after.
#
# Benchmarks measure; they never pass or fail. Quote figures from a quiet
# machine: the load is printed before and after.
set -euo pipefail
cd "$(dirname "$0")/.."

town=""
json=""
only=""
server=1
load_failed=0
load_seconds=60
runs=15
size=(--streets 4000 --complaints 400000 --work-orders 600000 --trees 200000 --years 20)
declare -A sizes=()
while (($#)); do
  case "$1" in
    --town) town="$2"; shift 2 ;;
    --json) json="$2"; shift 2 ;;
    --runs) runs="$2"; shift 2 ;;
    --only) only="$2"; shift 2 ;;
    --no-server) server=0; shift ;;
    --load-seconds) load_seconds="$2"; shift 2 ;;
    --streets|--complaints|--work-orders|--trees|--years) sizes[$1]="$2"; shift 2 ;;
    -h|--help) sed -n '2,25p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "bench.sh: unknown option $1 (see --help)" >&2; exit 2 ;;
  esac
done
if ((${#sizes[@]})); then
  for option in "${!sizes[@]}"; do
    for i in "${!size[@]}"; do
      if [[ "${size[$i]}" == "$option" ]]; then size[$((i + 1))]="${sizes[$option]}"; fi
    done
  done
fi

scripts/install-deps.sh --bench
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DKORVA_BUILD_BENCH=ON \
  -DKORVA_BUILD_TESTS=OFF >/dev/null
cmake --build build-bench -j"$(nproc)" >/dev/null

work="$(mktemp -d "${TMPDIR:-/tmp}/korva-bench.XXXXXX")"
pg_dir=""
cleanup() {
  if [[ -n "$pg_dir" ]]; then
    scripts/pg-server.sh stop "$pg_dir" || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/town" "$work/out"
# A town only for the benchmarks that read one (not the load test).
needs_town=0
for program in build-bench/bench/bench_*; do
  name="$(basename "$program")"
  [[ "$name" == bench_officeload || ! -f "$program" || ! -x "$program" ]] && continue
  [[ -z "$only" || "$name" == *"$only"* ]] && needs_town=1
done
if ((!needs_town)); then
  :
elif [[ -n "$town" ]]; then
  if [[ ! -f "$town/KORVA.MDB" ]]; then
    echo "bench.sh: $town has no KORVA.MDB" >&2
    exit 2
  fi
  echo "Copying the town in $town"
  cp -p "$town"/*.MDB "$work/town/"
else
  echo "Generating a town: ${size[*]}"
  rmdir "$work/town"
  build-bench/bin/korva-admin init --demo "${size[@]}" "$work/town" >/dev/null
fi
echo "Load before: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"

# The list searches beside the plain queries (only reads the town).
if [[ -z "$only" || "bench_searches" == *"$only"* ]]; then
  build-bench/bench/bench_searches --town "$work/town" --runs "$runs" \
    --json "$work/out/searches.json" 2>"$work/out/searches.log" ||
    { cat "$work/out/searches.log" >&2; exit 1; }
fi

# The other benchmarks, on a copy each of the same town (some of them write:
# the scan window closes work orders, the street import adds streets).
for program in build-bench/bench/bench_*; do
  name="$(basename "$program")"
  [[ "$name" == bench_searches || "$name" == bench_officeload || ! -f "$program" || ! -x "$program" ]] && continue
  [[ -n "$only" && "$name" != *"$only"* ]] && continue
  copy="$work/copy-$name"
  mkdir -p "$copy"
  cp -p "$work/town"/*.MDB "$copy/"
  echo "Running $name"
  if ! KORVA_BENCH_TOWN="$copy" "$program" --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true --benchmark_format=json \
    >"$work/out/$name.json" 2>"$work/out/$name.log"; then
    echo "  $name failed:" >&2
    tail -5 "$work/out/$name.log" >&2
  fi
  rm -rf "$copy"
done
# Several desks on one server at once; it makes its own tables, so a new
# server's empty database. Its checks failing fails the run.
if ((server)) && [[ -z "$only" || "bench_officeload" == *"$only"* ]]; then
  if [[ -x build-bench/bench/bench_officeload ]]; then
    scripts/install-deps.sh --test >/dev/null
    # Short: the socket's path must fit in 107 bytes.
    pg_dir="$(mktemp -d /tmp/korva-pg.XXXXXX)"
    url="$(scripts/pg-server.sh start "$pg_dir" 2>"$work/out/pg-server.log")" ||
      { cat "$work/out/pg-server.log" >&2; exit 1; }
    echo "Running bench_officeload"
    if ! build-bench/bench/bench_officeload --server "$url" --processes 8 \
      --seconds "$load_seconds" --json "$work/out/officeload.json" 2>&1 | sed 's/^/  /'; then
      echo "  bench_officeload failed (see above)" >&2
      load_failed=1
    fi
    scripts/pg-server.sh stop "$pg_dir"
    pg_dir=""
  else
    echo "bench.sh: build-bench/bench/bench_officeload is missing; skipping the load test" >&2
  fi
fi
echo "Load after: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"

# One table from all of them: the searches carry their plain query's figure,
# the others none.
table="$work/out/table.json"
{
  [[ -f "$work/out/searches.json" ]] &&
    jq '[.[] | {case, program_ms, bare_ms}]' "$work/out/searches.json"
  [[ -f "$work/out/officeload.json" ]] &&
    jq '[.[] | {case, program_ms, bare_ms, per_second, failed}]' "$work/out/officeload.json"
  for file in "$work/out"/bench_*.json; do
    [[ -s "$file" ]] || continue
    name="$(basename "$file" .json)"
    jq --arg program "$name" '
      def ms: if .time_unit == "ns" then .real_time / 1e6
              elif .time_unit == "us" then .real_time / 1e3
              elif .time_unit == "s" then .real_time * 1e3
              else .real_time end;
      [.benchmarks[]? | select(.aggregate_name == "median")
        | {case: ($program + ": " + (.run_name // .name)), program_ms: ms, bare_ms: null}]' \
      "$file" 2>/dev/null || true
  done
} | jq -s 'add // []' >"$table"

jq -r '
  ["case", "program ms", "bare ms", "ratio"],
  (.[] | [.case, (.program_ms * 100 | round / 100 | tostring),
          (if .bare_ms == null then "-" else (.bare_ms * 100 | round / 100 | tostring) end),
          (if .bare_ms == null or .bare_ms == 0 then "-"
           else (.program_ms / .bare_ms * 100 | round / 100 | tostring) end)])
  | @tsv' "$table" | column -t -s $'\t'

if [[ -n "$json" ]]; then
  cp "$table" "$json"
  echo "Wrote $json"
fi
# The load test's checks found records lost or closed twice.
exit "$load_failed"
