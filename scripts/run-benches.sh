#!/usr/bin/env bash
# Runs every benchmark program the build registered.
set -euo pipefail
build=${1:-build}
list="$build/benches.txt"
[ -f "$list" ] || { echo "no benchmark list in $build" >&2; exit 1; }
status=0
while read -r name; do
  [ -n "$name" ] || continue
  exe=$(find "$build" -type f -name "$name" -perm -u+x | head -n 1)
  if [ -z "$exe" ]; then echo "benchmark $name was not built" >&2; status=1; continue; fi
  echo "== $name"
  "$exe" ${BENCH_ARGS:-} || status=1
done < "$list"
exit $status
