#!/usr/bin/env bash
# slamforge-playground.exe under wine played with real X input (xdotool), as the Linux
# playground's sessions are: a window opened from its collapsed start and one of its
# buttons clicked (a pinch from above, boosted), the car reset and driven into the ball
# with the throttle key, a clip made with F6 by slamforge-host.exe beside it, and the
# window closed with Ctrl+Q. Runs on the X display it is started on (on_display in
# wine_screen.sh gives it one with a wine server of its own).
#
#     input_session.sh PLAYGROUND_EXE LOGFILE
#
# Exits non-zero, saying why, at the first thing that does not happen.
set -uo pipefail
playground=$1
log=$2
here=$(dirname "$0")
source "$here/wine_screen.sh"

pid=
source "$here/../playground/x_input.sh"

: >"$log"
"$wine" "$playground" --log >"$log" 2>&1 &
pid=$!
wait_for "^ui: ready" 60 || fail "no window came up"
window=$(xdotool search --sync --name "Slamforge Playground" | head -n1)
[ -n "$window" ] || fail "no window named Slamforge Playground"

# 1. A window's button: the Situations window opened from its title bar, the pinch from
#    above chosen there; the car's jump brings it down onto the ball, boosted.
open_window situations situation-pinch-from-above
mark=$(lines)
click situation-pinch-from-above
on_scene
wait_for "^touch: changed" 10 "$mark" || fail "the pinch from above chosen in its window was not boosted"
tap q  # the situation's held jump let go
echo "ok: the Situations window opened and its button clicked; the pinch from above boosted"

# 2. The drive keys: R resets, W held drives the car into the ball (a touch, no pinch).
mark=$(lines)
tap r
wait_for "^situation: Reset$" 5 "$mark" || fail "R did not reset"
hold_key w 2.5
wait_for "^hold: car throttle=1" 5 "$mark" || fail "W did not hold the throttle"
wait_for "^touch: kept" 5 "$mark" || fail "the throttle did not drive the car into the ball"
echo "ok: R reset and W drove the car into the ball"

# 3. F6: the session as a replay, and its clip made by slamforge-host.exe in the background.
mark=$(lines)
tap F6
wait_for "^clip: making " 10 "$mark" || fail "F6 started no clip"
wait_for "^clip: saved " 120 "$mark" || fail "the clip was not made: $(grep "^clip: " "$log" | tail -n 1)"
clip=$(tail -n +"$((mark + 1))" "$log" | grep -m1 "^clip: saved " | cut -d' ' -f3- | tr -d '\r')
clip_file=$("$wine" winepath -u "$clip" 2>/dev/null | tr -d '\r')
[ "$(head -c 6 "$clip_file" 2>/dev/null)" = GIF89a ] || fail "the clip $clip ($clip_file) is not a GIF"
echo "ok: F6 made the clip $clip"

# 4. Ctrl+Q ends the program with status 0.
close_window
echo "ok: Ctrl+Q closed the window"
