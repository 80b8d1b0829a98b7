#!/bin/sh
# Plays the game headless, stops it with a signal once it is up, and passes on its exit code.
# Usage: quit_on_signal.sh MIXMERGE SIGNAL [SCRIPT]
# The signal waits for the game to say it is playing (or running its script): sent earlier, during
# a slow start-up (a loaded machine, a sanitizer build), it would find no quit handler yet and
# prove nothing. With a script whose wait would last an hour, the game must end on the signal,
# say where the script stopped, and leave with code 0 (the test's time bound catches a game that
# sits the wait out).
game=$1
signal=$2
script=$3
dir=$(mktemp -d) || exit 1
trap 'rm -rf "$dir"' EXIT
if [ -n "$script" ]; then
  "$game" --headless --network lan --data-dir "$dir/data" --script "$script" >"$dir/out" 2>"$dir/err" &
  ready='Running script'
else
  "$game" --headless --frames 100000000 --data-dir "$dir/data" --network offline >"$dir/out" 2>"$dir/err" &
  ready='Playing headless'
fi
pid=$!
. "$(dirname "$0")/wait_for_line.sh"
if ! wait_for_line "$dir/err" "$ready" "$pid" "the game"; then
  kill -KILL "$pid" 2>/dev/null
  exit 1
fi
kill "-$signal" "$pid"
wait "$pid"
code=$?
grep -v 'consent\|Remote config' "$dir/err" | grep '^\[error\]'
if [ -n "$script" ] && ! grep -q 'script stopped at line' "$dir/out"; then
  echo "the script did not say it stopped:"
  cat "$dir/out"
  exit 1
fi
exit $code
