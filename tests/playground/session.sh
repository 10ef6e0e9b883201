#!/usr/bin/env bash
# One playground session on the X display this runs on, played with real X input
# (xdotool): the windows opened from their collapsed start, the page's checkbox clicked,
# pinches from above, a command typed in the console window, the camera and the jump on
# the mouse, the ball camera on Space and in the Camera window (a setting changed, kept
# in the config folder's file), every window hidden with H, an air control, and the
# window closed with Ctrl+Q.
#
#     session.sh PLAYGROUND LOGFILE
#
# Exits non-zero, saying why, at the first thing that does not happen.
set -uo pipefail
playground=$1
log=$2

pid=
source "$(dirname "$0")/x_input.sh"

# A pinch set up from above: the car's jump carries it over the ball and down onto it.
# Then Q tapped: the situation's held jump let go, so that the next one's jump is its own
# (the car's controller remembers a jump held on).
pinch_from_above() {
    click situation-pinch-from-above
    on_scene
    sleep 1.6
    tap q
}

# The Camera window's settings file of the session's own, beside its log.
export XDG_CONFIG_HOME=$(cd "$(dirname "$log")" && pwd)/session-config
camera_file=$XDG_CONFIG_HOME/slamforge/camera.cfg
rm -rf "$XDG_CONFIG_HOME"

: >"$log"  # there before the first look at it, not when the background start opens it
"$playground" --log >"$log" 2>&1 &
pid=$!
wait_for "^ui: ready" 30 || fail "no window came up"
window=$(xdotool search --sync --name "Slamforge Playground" | head -n1)
[ -n "$window" ] || fail "no window named Slamforge Playground"

# 0. The windows start collapsed, the scene on the screen: their controls come with them opened.
grep -q "^ui: situation-" "$log" && fail "the Situations window started open"
open_window situations situation-pinch-from-above
open_window settings page-checkbox
open_window console console-input
echo "ok: the windows start collapsed and open from their title bars"

# 1. The plugin as loaded: the car coming down onto the ball is a pinch, the ball's velocity replaced.
mark=$(lines)
pinch_from_above
wait_for "^touch: changed" 10 "$mark" || fail "the car coming down onto the ball with the plugin on left the ball as it was"
echo "ok: the car coming down onto the ball with the plugin enabled changes the ball's velocity"

# 2. The page's checkbox clicked (the plugin off): the same pinch leaves the ball's velocity.
click page-checkbox
mark=$(lines)
pinch_from_above
wait_for "^touch: " 10 "$mark" || fail "the car did not come down onto the ball"
tail -n +"$((mark + 1))" "$log" | grep -q "^touch: changed" && fail "the plugin changed the ball after its checkbox was cleared"
tail -n +"$((mark + 1))" "$log" | grep -q "^touch: kept" || fail "no touch that kept the ball's velocity"
echo "ok: with the page's checkbox cleared, the pinch leaves the ball its velocity"

# 3. Typed in the console window, the command's name completed with Tab, and entered again
#    from the history: the next banner names the new speed.
click console-input
xdotool type --delay 40 "sf_setsp"
tap Tab
xdotool type --delay 40 "100"
tap Return
wait_for "^typed: sf_setspeed 100$" 10 || fail "the console did not take the typed line"
mark=$(lines)
tap Up
tap Return
wait_for "^typed: sf_setspeed 100$" 10 "$mark" || fail "Up did not bring back the typed line"
click page-checkbox  # the plugin on again
mark=$(lines)
pinch_from_above
wait_for "^draw: text .* Ball SF Activated! (100 KPH)$" 10 "$mark" || fail "no banner reading 100 KPH after sf_setspeed 100"
echo "ok: sf_setspeed 100 typed in the console window (name completed with Tab, entered again with Up); the next banner reads 100 KPH"

# 4. The Camera window: its checkbox turns the ball camera on; its distance slider, clicked
#    near its left end, sets a distance near its least, which is kept in the file when let go.
open_window camera ball-camera
mark=$(lines)
click ball-camera
wait_for "^camera: ball$" 5 "$mark" || fail "the Camera window's checkbox did not turn the ball camera on"
click camera-distance
for ((i = 0; i < 50; i++)); do [ -f "$camera_file" ] && break; sleep 0.1; done
distance=$(grep "^distance " "$camera_file" 2>/dev/null | cut -d' ' -f2)
[ -n "$distance" ] || fail "no distance kept in $camera_file after the slider was clicked"
awk -v d="$distance" 'BEGIN { exit !(d >= 100 && d < 150) }' || fail "the distance kept is $distance, not near 100"
[ "$(grep -c . "$camera_file")" -eq 5 ] || fail "the settings file is not five lines: $(cat "$camera_file")"
mark=$(lines)
click open-camera  # collapsed again, out of the way
tap space
wait_for "^camera: follow$" 5 "$mark" || fail "Space did not turn the ball camera off"
echo "ok: the Camera window turns the ball camera on and keeps a changed distance ($distance UU) in $camera_file"

# 5. The window resized: the canvas follows, the credit line moves to 0.46 and 0.06 of it.
xdotool windowsize "$window" 1000 600
wait_for "^draw: position 460 36$" 10 || fail "the canvas did not follow the window to 1000 x 600"
echo "ok: the canvas follows the window when it is resized"

# 6. Pause, one step, slow motion from the keyboard; the camera dragged into orbit with the
# middle button and back; the right button jumps, as in the game.
# (The window is 1000 x 600 now; the pointer goes where no GUI window is.)
xdotool mousemove --window "$window" 800 420
sleep 0.2
expect_after_key() {
    local key=$1 pattern=$2 mark
    mark=$(lines)
    tap "$key"
    wait_for "$pattern" 5 "$mark" || fail "key $key did not give '$pattern'"
}
expect_after_key p "^world: paused$"
expect_after_key n "^world: one step$"
expect_after_key p "^world: running$"
expect_after_key t "^world: slow motion 1/2$"
expect_after_key t "^world: slow motion 1/4$"
expect_after_key t "^world: slow motion 1$"
mark=$(lines)
drag 2 860 460
wait_for "^camera: orbit$" 5 "$mark" || fail "dragging with the middle button did not orbit the camera"
mark=$(lines)
xdotool click 4  # the wheel, one step nearer
wait_for "^camera: orbit at 1620 UU$" 5 "$mark" || fail "the wheel did not bring the orbiting camera nearer"
expect_after_key c "^camera: follow$"
expect_after_key space "^camera: ball$"
expect_after_key c "^camera: orbit$"  # C chooses its camera: the ball camera off
expect_after_key space "^camera: ball$"
expect_after_key space "^camera: orbit$"
expect_after_key c "^camera: follow$"
expect_after_key h "^ui: windows hidden$"
expect_after_key h "^ui: windows shown$"
expect_after_key r "^situation: Reset$"
# Throttle held: the car drives from its place behind the ball into it (a touch on the
# ground, no pinch).
mark=$(lines)
hold_key w 2.5
wait_for "^touch: kept" 5 "$mark" || fail "the throttle did not drive the car into the ball"
mark=$(lines)
xdotool mousedown 3
sleep 0.3
xdotool mouseup 3
wait_for "^hold: car jump$" 5 "$mark" || fail "the right button on the scene did not jump"
echo "ok: pause, one step, slow motion, reset, throttle, orbit (middle button), zoom, follow, the ball camera (Space), the windows hidden and shown (H) and the jump (right button) from the keys and the mouse"

# An air control: the car jumping (the pinch set-up), E held in the air rolls it.
click situation-pinch-from-above
xdotool mousemove --window "$window" 800 420
sleep 0.1
mark=$(lines)
hold_key e 0.4
wait_for "^hold: car roll=1$" 5 "$mark" || fail "E held in the air did not give the car roll"
echo "ok: E held in the air rolls the car (hold: car roll=1)"

# 7. The window closed: the module unloads, no handle left, exit status 0.
close_window
grep -q "^unloaded: 0 handles alive, 0 unbalanced releases$" "$log" || fail "the module did not unload cleanly"
echo "ok: closing the window unloads the module with no handle left"
