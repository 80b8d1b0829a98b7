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
# The bound only stops a broken start from hanging the test; nothing is measured.
tries=0
until grep -q 'Playing headless' "$dir/err"; do
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "the game ended before it was playing:"
    cat "$dir/err"
    exit 1
  fi
  tries=$((tries + 1))
  if [ "$tries" -gt 500 ]; then
    echo "the game never said it was playing"
    kill -KILL "$pid"
    exit 1
  fi
  sleep 0.1
done
kill "-$signal" "$pid"
wait "$pid"
code=$?
grep -v 'consent\|Remote config' "$dir/err" | grep '^\[error\]'
exit $code
