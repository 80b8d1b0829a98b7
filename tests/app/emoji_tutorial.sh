#!/bin/sh
# A first launch played through the Emoji tutorial by the game's own --script, headless, with the
# mixed picture from a real picture server on a free loopback port; then the picture saved in the
# tutorial's last step must be in the gallery's album, and the next start must go to the home screen.
# Usage: emoji_tutorial.sh MIXMERGE SERVER SCRIPT_DIR
game=$1
server=$2
scripts=$3
dir=$(mktemp -d) || exit 1
"$server" --port 0 --collect "$dir/collected.jsonl" 2>"$dir/server.log" &
server_pid=$!
trap 'kill "$server_pid" 2>/dev/null; wait "$server_pid" 2>/dev/null; rm -rf "$dir"' EXIT
# The bound only stops a broken start from hanging the test; nothing is measured.
tries=0
until port=$(sed -n 's|.*listening on http://127.0.0.1:\([0-9]*\)/.*|\1|p' "$dir/server.log") && [ -n "$port" ]; do
  if ! kill -0 "$server_pid" 2>/dev/null; then
    echo "the picture server did not start:"
    cat "$dir/server.log"
    exit 1
  fi
  tries=$((tries + 1))
  if [ "$tries" -gt 300 ]; then
    echo "the picture server never said where it listens"
    exit 1
  fi
  sleep 0.1
done
run() {
  "$game" --headless --no-ads --network lan --data-dir "$dir/data" --pictures-dir "$dir/pictures" \
    --picture-root "http://127.0.0.1:$port/" --script "$1"
}
run "$scripts/emoji_tutorial.txt" || exit $?
if [ ! -s "$dir/pictures/Myapp Image/u1f9d0u1f60a.png" ]; then
  echo "the saved picture is not in the album"
  exit 1
fi
run "$scripts/after_a_tutorial.txt"
