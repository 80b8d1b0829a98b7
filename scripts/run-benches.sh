#!/usr/bin/env bash
# Runs every benchmark program the build registered, then the still-window CPU measurement.
# The window benchmarks (frames and starts beside the minimal SDL2 program) need a display: without
# one the whole run goes under Xvfb when it is installed.
set -euo pipefail
build=${1:-build}
list="$build/benches.txt"
[ -f "$list" ] || { echo "no benchmark list in $build" >&2; exit 1; }
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${MIXMERGE_BENCH_NO_XVFB:-}" ] &&
   command -v xvfb-run >/dev/null; then
  MIXMERGE_BENCH_NO_XVFB=1 exec xvfb-run -a -s "-screen 0 1080x1920x24" bash "$0" "$@"
fi
status=0
while read -r name; do
  [ -n "$name" ] || continue
  exe=$(find "$build" -type f -name "$name" -perm -u+x | head -n 1)
  if [ -z "$exe" ]; then echo "benchmark $name was not built" >&2; status=1; continue; fi
  echo "== $name"
  "$exe" ${BENCH_ARGS:-} || status=1
done < "$list"
game="$build/app/mixmerge"
if [ -x "$game" ] && command -v Xvfb >/dev/null && command -v sqlite3 >/dev/null; then
  echo "== still window (process CPU, share of one core)"
  bash "$(dirname "$0")/idle-cpu.sh" "$game" 10 8 0 1 2p || status=1
fi
exit $status
