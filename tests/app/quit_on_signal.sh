#!/bin/sh
# Plays the game headless, stops it with a signal once it is up, and passes on its exit code.
# Usage: quit_on_signal.sh MIXMERGE SIGNAL
# The signal waits for the game to say it is playing: sent earlier, during a slow start-up (a
# loaded machine, a sanitizer build), it would find no quit handler yet and prove nothing.
game=$1
signal=$2
dir=$(mktemp -d) || exit 1
trap 'rm -rf "$dir"' EXIT
"$game" --headless --frames 100000000 --data-dir "$dir/data" --network offline 2>"$dir/err" &
pid=$!
. "$(dirname "$0")/wait_for_line.sh"
if ! wait_for_line "$dir/err" 'Playing headless' "$pid" "the game"; then
  kill -KILL "$pid" 2>/dev/null
  exit 1
fi
kill "-$signal" "$pid"
wait "$pid"
code=$?
grep -v 'consent\|Remote config' "$dir/err" | grep '^\[error\]'
exit $code
