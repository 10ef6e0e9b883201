# What the real-X playground sessions share: waiting for the playground's log, finding its
# controls, and keys and the mouse moved as a hand moves them (xdotool). The session sets
# `log` (the playground's --log output), `pid` (the playground; empty before it starts)
# and `window` (its X window) before it calls them.

fail() {
    echo "FAIL: $*"
    echo "--- playground log (last 40 lines)"
    tail -n 40 "$log"
    [ -n "$pid" ] && kill "$pid" 2>/dev/null
    exit 1
}

# Waits up to $2 seconds (default 20) for a line matching $1 after line $3 of the log.
wait_for() {
    local pattern=$1 seconds=${2:-20} after=${3:-0}
    for ((i = 0; i < seconds * 10; i++)); do
        tail -n +"$((after + 1))" "$log" | grep -q -- "$pattern" && return 0
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

lines() { wc -l <"$log"; }

# Where the playground says a control is, in window pixels.
place() { grep -m1 "^ui: $1 " "$log" | cut -d' ' -f3-; }

click() {
    local at
    at=$(place "$1")
    [ -n "$at" ] || fail "the playground did not say where $1 is"
    # shellcheck disable=SC2086
    xdotool mousemove --window "$window" $at
    sleep 0.2
    xdotool click 1
    sleep 0.3
}

# Opens a window that starts collapsed (its collapse arrow clicked), then waits for
# the control $2 inside it to be placed.
open_window() {
    click "open-$1"
    wait_for "^ui: $2 " 5 || fail "window $1 did not open (no place for $2)"
}

# A key held a moment, as a hand does: Dear ImGui 1.86 sees a key only as a frame finds it.
tap() {
    xdotool keydown "$1"
    sleep 0.1
    xdotool keyup "$1"
    sleep 0.1
}

# A key held down for a while (seconds), as a player holds the throttle or a turn.
hold_key() {
    xdotool keydown "$1"
    sleep "$2"
    xdotool keyup "$1"
}

# A drag with a mouse button held, from where the pointer is to (X, Y) in the window.
drag() {
    xdotool mousedown "$1"
    sleep 0.1
    xdotool mousemove --window "$window" "$2" "$3"
    sleep 0.2
    xdotool mouseup "$1"
}

# The pointer over the scene, off the GUI windows: the keys drive the car.
on_scene() {
    xdotool mousemove --window "$window" 900 600  # off the GUI windows: the keys drive
    sleep 0.1
}

# Ctrl+Q, then the playground must end within 10 s with status 0.
close_window() {
    xdotool key ctrl+q
    for ((i = 0; i < 100; i++)); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$pid" 2>/dev/null && fail "the playground did not end when its window was closed"
    wait "$pid"
    local status=$?
    [ "$status" -eq 0 ] || fail "the playground ended with status $status"
}
