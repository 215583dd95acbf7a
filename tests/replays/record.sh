#!/usr/bin/env bash
# Records one match of real play in the window for the replay corpus: starts an X server,
# opens the game on the match with --record, and plays it with xdotool the way a finger would
# (press on the ball, drag towards the goal in small steps, release), one stroke per ball, at
# aims drawn from the given seed, for RECORD_SECONDS (170) of real time; then closes the
# window. With RECORD_NAME it starts in the menu instead: clicks the name field, types the
# name, presses Return and clicks PLAY. RECORD_SETTINGS is the stored settings to start from
# (JSON, e.g. {"TotalLevel": 5} for a windy match).
#   tests/replays/record.sh BINARY OUT.jsonl SEED [DISPLAY] [EXTRA OPTIONS...]
# It writes OUT.jsonl, its summary (OUT.jsonl.summary) and the game's stderr (OUT.jsonl.log);
# add the recording to tests/replays/ and refresh the pins (docs/replays.md).
set -euo pipefail
binary=$1 out=$2 seed=$3 display=${4:-99}
shift $(( $# < 4 ? $# : 4 ))
scratch=$(mktemp -d)
trap 'kill "$game" "$xserver" 2>/dev/null || true; rm -rf "$scratch"' EXIT

Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xserver=$!
sleep 1
[ -n "${RECORD_SETTINGS:-}" ] && printf '%s\n' "$RECORD_SETTINGS" >"$scratch/settings.json"
scene=2
[ -n "${RECORD_NAME:-}" ] && scene=Menu
DISPLAY=":$display" "$binary" --scene "$scene" --seed "$seed" --settings "$scratch/settings.json" --record "$out" \
  --summary-json "$@" >"$out.summary" 2>"$out.log" &
game=$!
export DISPLAY=":$display"
for _ in $(seq 50); do
  window=$(xdotool search --name '^Football$' 2>/dev/null | head -1) && [ -n "$window" ] && break
  sleep 0.2
done
[ -n "${window:-}" ] || { echo "record.sh: no game window" >&2; cat "$out.log" >&2; exit 1; }
sleep 1
if [ -n "${RECORD_NAME:-}" ]; then
  xdotool mousemove --window "$window" 270 530 click 1
  sleep 0.3
  xdotool key --window "$window" ctrl+a BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace
  xdotool type --window "$window" --delay 60 "$RECORD_NAME"
  xdotool key --window "$window" Return
  sleep 0.3
  xdotool mousemove --window "$window" 270 690 click 1
fi
sleep 2.5  # the countdown

RANDOM=$seed
stroke() {  # from the ball towards (x, y) in window points, in 14 small steps
  local x0=270 y0=700 x=$1 y=$2
  xdotool mousemove --window "$window" $x0 $y0 mousedown 1
  for i in $(seq 1 14); do
    xdotool mousemove --window "$window" $(( x0 + (x - x0) * i / 14 )) $(( y0 + (y - y0) * i / 14 ))
    sleep 0.02
  done
  xdotool mouseup 1
}
end=$(( SECONDS + ${RECORD_SECONDS:-170} ))
while [ $SECONDS -lt $end ] && kill -0 "$game" 2>/dev/null; do
  stroke $(( 200 + RANDOM % 140 )) $(( 420 + RANDOM % 70 ))
  sleep 1.3
done
xdotool key --window "$window" Escape   # to the menu
sleep 0.5
xdotool key --window "$window" Escape   # and out
wait "$game"
