#!/usr/bin/env bash
# A pinch drill played with real X input (xdotool): started with --drill, the car driven
# at the ball with the throttle key, each attempt ending and logged, the next set-up and
# the same one again from the keys, the attempts kept in the history file.
#
#     drill_session.sh PLAYGROUND LOGFILE DATA_FOLDER
#
# Exits non-zero, saying why, at the first thing that does not happen.
set -uo pipefail
playground=$1
log=$2
data=$(realpath -m "$3")  # XDG_DATA_HOME must be absolute

pid=
source "$(dirname "$0")/x_input.sh"

rm -rf "$data"
: >"$log"
XDG_DATA_HOME="$data" "$playground" --drill "Resting ball" --seed 10 --log >"$log" 2>&1 &
pid=$!
wait_for "^ui: ready" 30 || fail "no window came up"
window=$(xdotool search --sync --name "Slamforge Playground" | head -n1)
[ -n "$window" ] || fail "no window named Slamforge Playground"
grep -q "^situation: Resting ball$" "$log" || fail "the drill's first set-up was not placed"

# 1. Throttle held: the car (seed 10: 1221 UU behind the ball, facing it) drives into the
# ball; the attempt ends (on a goal, 3 s after the touch, or 10 s
# without one) and is logged, and the next set-up is placed.
on_scene
mark=$(lines)
hold_key w 3
wait_for "^attempt: 1 Resting ball 10 touched=1 pinched=[01] kph=[0-9.]* off=[0-9.]* goal=[01]$" 15 "$mark" ||
    fail "the first attempt did not end with its line"
wait_for "^situation: Resting ball$" 5 "$mark" || fail "no next set-up after the first attempt"
echo "ok: a drill's attempt driven with the keys ends and is logged: $(grep -m1 '^attempt: 1 ' "$log")"

# 2. Enter: the next set-up at once (attempt 2 ends there, untouched); Backspace: the same
# set-up again (attempt 3, the same seed as the one it repeats).
mark=$(lines)
tap Return
wait_for "^attempt: 2 Resting ball 11 touched=0 " 5 "$mark" && fail "Enter logged the skipped attempt as played"
mark=$(lines)
sleep 0.5
tap BackSpace
wait_for "^situation: Resting ball$" 5 "$mark" || fail "Backspace did not place the set-up again"
echo "ok: Enter places the next set-up and Backspace the same one again"

# 3. Closed: the history holds the header and the first attempt's row, as its line says.
close_window
history="$data/slamforge/attempts.csv"
[ -f "$history" ] || fail "no history file at $history"
head -n1 "$history" | grep -q "^session,attempt,drill,seed,touched,pinched,kph,off_degrees,goal,goal_seconds$" ||
    fail "the history has no header"
line=$(grep -m1 "^attempt: 1 " "$log")
touched=$(sed 's/.* touched=\([01]\).*/\1/' <<<"$line")
grep -q "^[^,]*,1,Resting ball,10,$touched," "$history" || fail "the history has no row for attempt 1 ($line)"
echo "ok: the history file holds the attempt's row"
