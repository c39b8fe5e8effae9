#!/usr/bin/env bash
# Fuzzes each libFuzzer target of a fuzz build for SECONDS and prints what it did.
#   tools/run_fuzz.sh BUILD_DIR SECONDS [TARGET...]      (./dev fuzz builds BUILD_DIR first)
# Targets run side by side, QUENCH_JOBS at a time; with QUENCH_FUZZ_CPUS (a list such as
# "9 10 11 12") each target runs pinned to a core of its own from the list, taken in turn, so a
# long run neither takes the whole machine nor shares a core between targets. Each starts from its regression corpus
# (fuzz/corpus/TARGET), the game's own files of its kind, and what earlier runs found
# (BUILD_DIR/corpus/TARGET). A crashing input is written to fuzz/corpus/TARGET/crash-*: once
# the fault is fixed, commit it there and the test suite replays it from then on.
set -euo pipefail
build=${1:?usage: tools/run_fuzz.sh BUILD_DIR SECONDS [TARGET...]}
seconds=${2:?usage: tools/run_fuzz.sh BUILD_DIR SECONDS [TARGET...]}
shift 2
# libFuzzer reads 0 as "no limit": a run that never ends is not what a number of seconds means.
[[ $seconds =~ ^[1-9][0-9]*$ ]] || { echo "run_fuzz: SECONDS must be a whole number of seconds, 1 or more, got '$seconds'" >&2; exit 2; }
root=$(cd "$(dirname "$0")/.." && pwd)
seeds="$build/fuzz-seeds.txt"
[ -f "$seeds" ] || { echo "run_fuzz: $seeds is missing; build with ./dev fuzz" >&2; exit 2; }
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  while read -r name _; do targets+=("$name"); done < "$seeds"
fi
jobs=${QUENCH_JOBS:-$(nproc 2>/dev/null || echo 2)}
read -r -a cpus <<< "${QUENCH_FUZZ_CPUS:-}"
if [ ${#cpus[@]} -gt 0 ]; then
  command -v taskset >/dev/null || { echo "run_fuzz: QUENCH_FUZZ_CPUS needs taskset (util-linux)" >&2; exit 2; }
  jobs=${#cpus[@]}
fi
logs="$build/fuzz-logs"
mkdir -p "$logs"
# ASan/UBSan stop at the first fault so libFuzzer saves the input that caused it.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1:abort_on_error=1}

run_one() {
  local name=$1 cpu=$2 exe="$build/fuzz/fuzz_$1"
  [ -x "$exe" ] || { echo "run_fuzz: no target $name (known: $(cut -d' ' -f1 "$seeds" | tr '\n' ' '))" >&2; return 2; }
  local work="$build/corpus/$name" regression="$root/fuzz/corpus/$name"
  mkdir -p "$work" "$regression"
  local extra
  extra=$(grep "^$name " "$seeds" | cut -d' ' -f2-)
  local pin=()
  [ -n "$cpu" ] && pin=(taskset -c "$cpu")
  # shellcheck disable=SC2086  # the seed folders are separate words
  "${pin[@]}" "$exe" -max_total_time="$seconds" -print_final_stats=1 -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
    -artifact_prefix="$regression/" "$work" "$regression" $extra >"$logs/$name.log" 2>&1
}

status=0
pids=()
names=()
for i in "${!targets[@]}"; do
  name=${targets[$i]}
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do sleep 1; done
  cpu=""
  [ ${#cpus[@]} -gt 0 ] && cpu=${cpus[$((i % ${#cpus[@]}))]}
  echo "fuzzing $name for ${seconds}s${cpu:+ on core $cpu} (log: $logs/$name.log) ..." >&2
  run_one "$name" "$cpu" &
  pids+=($!)
  names+=("$name")
done
printf '%-16s %8s %12s %10s %s\n' target seconds executions "exec/s" result
for i in "${!pids[@]}"; do
  name=${names[$i]}
  if wait "${pids[$i]}"; then result="no crash"; else result="CRASH (see $logs/$name.log)"; status=1; fi
  log="$logs/$name.log"
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  printf '%-16s %8s %12s %10s %s\n' "$name" "$seconds" "${runs:-?}" "${rate:-?}" "$result"
done
exit $status
