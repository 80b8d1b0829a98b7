#!/usr/bin/env bash
# Process CPU of a still game window: the game starts in a window under its own Xvfb (software GL),
# muted, with no ads, on a network that answers nothing, as a returning player (both tutorials and
# the Alchemy intro done) on each screen given (0 home, 1 Emoji play screen, 2 Alchemy library,
# 2p the Alchemy play screen, reached from the library by a script);
# after SETTLE seconds (the loading screen and opening tweens are over) its user + system time is
# read from /proc over SECONDS seconds, and printed as a share of one core.
#   scripts/idle-cpu.sh GAME_BINARY [SECONDS] [SETTLE] [SCENES...]
# CPU_LIST pins the game (taskset), e.g. CPU_LIST=3; SHOT_DIR keeps a screenshot of each screen.
set -euo pipefail
game=${1:?usage: idle-cpu.sh GAME_BINARY [SECONDS] [SETTLE] [SCENES...]}
seconds=${2:-10}
settle=${3:-8}
shift $(( $# < 3 ? $# : 3 ))
scenes=("$@")
[ ${#scenes[@]} -gt 0 ] || scenes=(0 1 2p)
[ -x "$game" ] || { echo "not a program: $game" >&2; exit 1; }

work=$(mktemp -d)
xvfb_pid=
game_pid=
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A display number no one else holds.
display=
for n in $(seq 140 199); do
  if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then display=$n; break; fi
done
[ -n "$display" ] || { echo "no free display number" >&2; exit 1; }
Xvfb ":$display" -screen 0 1080x1920x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done

ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
pin=()
[ -n "${CPU_LIST:-}" ] && pin=(taskset -c "$CPU_LIST")

for scene in "${scenes[@]}"; do
  data="$work/data-$scene"
  # A first run makes the store; the returning player's flags go in as the game stores them.
  "$game" --headless --mute --network lan --no-ads --data-dir "$data" --frames 1 >/dev/null 2>&1
  sqlite3 "$data/save.db" "INSERT OR REPLACE INTO entries(key, kind, value)
    VALUES('KeyTuT', 1, 1), ('KeyFistOpenGame', 1, 0);"
  extra=()
  wait_more=0
  if [ "$scene" = 2p ]; then
    # Past the mode's loading cover (6 s of game time, longer in a window's real time), Play in
    # the library; then the window runs on.
    printf 'wait-for AlchemyCanvas/Game/PanelHome/Play 30\nwait 10\ntap AlchemyCanvas/Game/PanelHome/Play\n' \
      >"$work/to-play.txt"
    extra=(--script "$work/to-play.txt" --frames 100000)
    wait_more=14
  fi
  DISPLAY=":$display" "${pin[@]}" "$game" --mute --network lan --no-ads --data-dir "$data" \
    --scene "${scene%p}" "${extra[@]}" >"$work/game-$scene.log" 2>&1 &
  game_pid=$!
  sleep $((settle + wait_more))
  if ! kill -0 "$game_pid" 2>/dev/null; then
    echo "scene $scene: the game ended early" >&2
    cat "$work/game-$scene.log" >&2
    exit 1
  fi
  before=$(cpu_ticks "$game_pid")
  sleep "$seconds"
  after=$(cpu_ticks "$game_pid")
  if [ -n "${SHOT_DIR:-}" ]; then
    mkdir -p "$SHOT_DIR"
    import -display ":$display" -window root "$SHOT_DIR/scene-$scene.png" 2>/dev/null || true
  fi
  kill "$game_pid"
  wait "$game_pid" 2>/dev/null || true
  game_pid=
  awk -v s="$scene" -v t="$((after - before))" -v hz="$ticks" -v secs="$seconds" \
    'BEGIN { printf "scene %s: %.1f %% of one core over %d s\n", s, 100 * t / hz / secs, secs }'
done
