#!/usr/bin/env bash
# Runs every benchmark program in a folder and prints each figure beside its baseline.
#   tools/run_benchmarks.sh BENCH_DIR [google-benchmark flags...]
# Benchmarks come in pairs <Group>_Baseline / <Group>_Engine (same arguments); for each pair
# the engine figure is printed with its ratio to the baseline measured in the same run, and
# for a group measured at several sizes, how its time grows with the size. Rows measured several
# times (Repetitions in the program) run interleaved at random with the others and are reported
# by their median.
set -euo pipefail
dir=${1:?usage: tools/run_benchmarks.sh BENCH_DIR [benchmark flags...]}
shift
here=$(cd "$(dirname "$0")" && pwd)
[ -d "$dir" ] || { echo "run_benchmarks: no folder $dir; build the benchmarks first (./dev bench)" >&2; exit 2; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
status=0
found=0
for exe in "$dir"/*; do
  [ -f "$exe" ] && [ -x "$exe" ] || continue
  found=1
  name=$(basename "$exe")
  echo "running $name ..." >&2
  if ! "$exe" --benchmark_enable_random_interleaving=true --benchmark_out="$out/$name.json" --benchmark_out_format=json "$@" >"$out/$name.log" 2>&1; then
    echo "run_benchmarks: $name failed; its output:" >&2
    cat "$out/$name.log" >&2
    status=1
  fi
done
[ "$found" = 1 ] || { echo "run_benchmarks: no benchmark programs in $dir" >&2; exit 2; }
python3 "$here/bench_report.py" "$out"/*.json
exit $status
