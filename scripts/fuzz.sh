#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a set time and prints what each did.
#   scripts/fuzz.sh BUILD_DIR SECONDS [TARGET...]     (FUZZ_PARALLEL=N runs N targets at once)
# The seeds in fuzz/corpus stay as they are; what a run learns is kept in BUILD_DIR/fuzz-corpus
# for the next run, and a crashing input is written to BUILD_DIR/fuzz-crashes.
set -uo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:?usage: scripts/fuzz.sh BUILD_DIR SECONDS [TARGET...]}")
seconds=${2:?usage: scripts/fuzz.sh BUILD_DIR SECONDS [TARGET...]}
shift 2
parallel=${FUZZ_PARALLEL:-1}

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for seeds in fuzz/corpus/*/; do targets+=("$(basename "$seeds")"); done
fi

mkdir -p "$build/fuzz-crashes" "$build/fuzz-logs"
# The targets' own files (save stores, schedules) go to memory where the machine has it: a store
# syncs every commit to disk, which would make the save-file target crawl.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
run_one() {
  local name=$1
  local program="$build/fuzz/${name}_fuzz"
  local work="$build/fuzz-corpus/$name"
  [ -x "$program" ] || { echo "$name: not built ($program)" >"$build/fuzz-logs/$name.log"; return 1; }
  mkdir -p "$work"
  # A target's dictionary (fuzz/dict/NAME.dict), when it has one: the tokens its reader looks for.
  local dict=()
  [ -f "fuzz/dict/$name.dict" ] && dict=(-dict="$PWD/fuzz/dict/$name.dict")
  # -timeout: one input running this long counts as a hang. Leaks are faults too.
  ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1 UBSAN_OPTIONS=print_stacktrace=1 \
    "$program" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2560 -print_final_stats=1 "${dict[@]}" \
    -artifact_prefix="$build/fuzz-crashes/$name-" "$work" "$PWD/fuzz/corpus/$name" \
    >"$build/fuzz-logs/$name.log" 2>&1
}

failed=0
running=0
pids=()
names=()
for name in "${targets[@]}"; do
  run_one "$name" &
  pids+=($!)
  names+=("$name")
  running=$((running + 1))
  if [ "$running" -ge "$parallel" ]; then
    wait -n || true
    running=$((running - 1))
  fi
done
status=()
for i in "${!pids[@]}"; do
  if wait "${pids[$i]}"; then status[$i]=0; else status[$i]=1; failed=1; fi
done

printf '%-22s %10s %14s %8s  %s\n' target execs/s "total execs" seconds result
for i in "${!names[@]}"; do
  name=${names[$i]}
  log="$build/fuzz-logs/$name.log"
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  time=$(sed -n 's/.*Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log" | tail -1)
  if [ "${status[$i]}" -eq 0 ]; then result=ok; else result="FAILED (see $log)"; fi
  printf '%-22s %10s %14s %8s  %s\n' "$name" "${rate:--}" "${execs:--}" "${time:--}" "$result"
done
exit $failed
