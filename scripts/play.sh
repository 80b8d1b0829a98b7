#!/usr/bin/env bash
# Starts the picture server on 127.0.0.1 and the game window; stops the server when the game ends.
set -euo pipefail
build=${1:-build}
port=${2:-}
if [ -z "$port" ]; then
  # The default the game and the server are built with.
  port=$(sed -n 's/^inline constexpr int kPictureServerPort = \([0-9]*\);.*/\1/p' \
    "$(dirname "$0")/../content/picture_address.h")
fi
data_dir=${3:-}

server="$build/server/mixmerge-server"
game="$build/app/mixmerge"
[ -x "$game" ] || { echo "the game was not built: $game" >&2; exit 1; }

args=()
server_args=(--port "$port")
# Everything of one run lives under its data dir, the server's collected events too.
[ -n "$data_dir" ] && server_args+=(--collect "$data_dir/server/collected.jsonl")
if [ -x "$server" ]; then
  "$server" "${server_args[@]}" &
  server_pid=$!
  trap 'kill $server_pid 2>/dev/null || true' EXIT
  args+=(--picture-root "http://127.0.0.1:$port/" --config-url "http://127.0.0.1:$port/config"
         --collect-url "http://127.0.0.1:$port/collect")
fi
[ -n "$data_dir" ] && args+=(--data-dir "$data_dir")

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  # A virtual screen in a session of its own, so that Ctrl+C reaches the game alone: the game then
  # quits cleanly and keeps its last frame, which is all there is to see of it.
  shot="${data_dir:-${TMPDIR:-/tmp}}/mixmerge-last-frame.png"
  ready=$(mktemp)
  setsid Xvfb -displayfd 3 -screen 0 1080x1920x24 -nolisten tcp 3>"$ready" >/dev/null 2>&1 &
  xvfb_pid=$!
  trap 'kill ${server_pid:-} $xvfb_pid 2>/dev/null || true; rm -f "$ready"' EXIT
  for _ in $(seq 100); do [ -s "$ready" ] && break; sleep 0.1; done
  [ -s "$ready" ] || { echo "no display, and the virtual screen (Xvfb) did not start" >&2; exit 1; }
  export DISPLAY=":$(head -n 1 "$ready")"
  args+=(--screenshot "$shot")
  echo "No display: the game runs unseen on a virtual screen (Xvfb $DISPLAY); Ctrl+C stops it and leaves its last frame in $shot" >&2
fi
"$game" "${args[@]}"
