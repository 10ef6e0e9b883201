#!/usr/bin/env bash
# Makes docs/training.png: the Resting ball drill (seed 10) under Xvfb, the Training
# window opened, the throttle held into the ball (a goal, "Goal! ... km/h"), then a pinch
# from above placed by the situation's button, and the screenshot as the program ends.
#
#     xvfb-run -a -s "-screen 0 1280x720x24" bash docs/training-shot.sh [PLAYGROUND]
set -euo pipefail
cd "$(dirname "$0")/.."
playground=${1:-build/test/bin/slamforge-playground}
work=$(mktemp -d)
log=$work/log
pid=
source tests/playground/x_input.sh
export LIBGL_ALWAYS_SOFTWARE=1
: >"$log"
XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config "$playground" --drill "Resting ball" --seed 10 --log \
    --quit-after 9 --screenshot docs/training.png >"$log" 2>&1 &
pid=$!
wait_for "^ui: ready" 30 || fail "no window came up"
window=$(xdotool search --sync --name "Slamforge Playground" | head -n1)
click open-training
on_scene
hold_key w 2.2
wait "$pid"
rm -rf "$work"
