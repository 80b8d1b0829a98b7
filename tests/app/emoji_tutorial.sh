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
. "$(dirname "$0")/wait_for_line.sh"
wait_for_line "$dir/server.log" 'listening on http://127.0.0.1:' "$server_pid" "the picture server" || exit 1
port=$(sed -n 's|.*listening on http://127.0.0.1:\([0-9]*\)/.*|\1|p' "$dir/server.log")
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
