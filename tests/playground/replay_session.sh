#!/usr/bin/env bash
# A session played with real X input (xdotool), saved as replays and played back by
# slamforge-host: the car driven, a jump, a dive onto the ball, a command typed in the
# console window; the replay saved with F5 part-way and the whole session written by
# --record at the end. Each replay played by slamforge-host must give the touches (their
# outcome and the ball's velocity to the bit) and console lines of the session's log.
#
#     replay_session.sh PLAYGROUND HOST OUTDIR
#
# Exits non-zero, saying why, at the first thing that does not happen.
set -uo pipefail
playground=$1
host=$2
out=$(cd "$3" && pwd)
here=$(dirname "$0")
log=$out/replay-session.log
record=$out/recorded.sfs
export XDG_DATA_HOME=$out/data  # F5 saves under it: $XDG_DATA_HOME/slamforge/replays
pid=

fail() {
    echo "FAIL: $*"
    echo "--- playground log (last 30 lines)"
    tail -n 30 "$log"
    [ -n "$pid" ] && kill "$pid" 2>/dev/null
    exit 1
}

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
tap() {
    xdotool keydown "$1"
    sleep 0.1
    xdotool keyup "$1"
    sleep 0.1
}
hold_key() {
    xdotool keydown "$1"
    sleep "$2"
    xdotool keyup "$1"
}
on_scene() {
    xdotool mousemove --window "$window" 900 600  # off the GUI windows: the keys drive
    sleep 0.1
}

# The facts of a replay played by slamforge-host, into $out/NAME.facts; also checks
# the run's status.
play_replay() {
    local replay=$1 name=$2 status=0
    "$host" --story "$out/$name.transcript" "$replay" >"$out/$name.story" 2>"$out/$name.err" || status=$?
    [ "$status" -eq 0 ] || fail "slamforge-host on $replay ended with status $status: $(cat "$out/$name.err")"
    bash "$here/replay_facts.sh" host "$out/$name.transcript" "$out/$name.story" >"$out/$name.facts"
}

rm -rf "$out/data" "$record"
"$playground" --log --record "$record" >"$log" 2>&1 &
pid=$!
wait_for "^ui: ready" 30 || fail "no window came up"
window=$(xdotool search --sync --name "Slamforge Playground" | head -n1)
[ -n "$window" ] || fail "no window named Slamforge Playground"

# Driven from the reset into the ball (a touch on the ground, no pinch), with a jump on
# the way.
on_scene
mark=$(lines)
hold_key w 0.5
tap space
hold_key w 2.5
wait_for "^hold: car throttle=1" 5 "$mark" || fail "the throttle did not drive the car"
wait_for "^touch: kept" 5 "$mark" || fail "the car driven into the ball did not touch it"
# A dive onto the ball: a pinch.
click situation-pinch-from-above
on_scene
mark=$(lines)
hold_key Shift_L 1.5
wait_for "^touch: changed" 10 "$mark" || fail "the dive onto the ball was not boosted"
# A command typed in the console window, then another dive at the new speed.
click console-input
xdotool type --delay 40 "sf_setspeed 120"
tap Return
wait_for "^typed: sf_setspeed 120$" 10 || fail "the console did not take the typed line"
xdotool type --delay 40 "sf_help"
tap Return
wait_for "^typed: sf_help$" 10 || fail "the console did not take sf_help"
click situation-pinch-from-above
on_scene
mark=$(lines)
hold_key Shift_L 1.5
wait_for "^touch: changed" 10 "$mark" || fail "the second dive was not boosted"
sleep 0.5
# F5: the last 30 seconds, here the whole session so far.
mark=$(lines)
tap F5
wait_for "^replay: saved " 10 "$mark" || fail "F5 saved no replay"
saved=$(grep -m1 "^replay: saved " "$log" | cut -d' ' -f3-)
case $saved in
"$XDG_DATA_HOME"/slamforge/replays/slamforge-[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]-[0-9][0-9][0-9][0-9][0-9][0-9].sfs) ;;
*) fail "the replay went to $saved, not a dated name in the data folder" ;;
esac
[ -f "$saved" ] || fail "the saved replay $saved is not there"
echo "ok: F5 saved the replay as $saved"
# Played on a little, then the window closed: --record writes the whole session.
on_scene
hold_key s 0.5
xdotool key ctrl+q
for ((i = 0; i < 100; i++)); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "the playground did not end when its window was closed"
wait "$pid"
status=$?
[ "$status" -eq 0 ] || fail "the playground ended with status $status"
[ -f "$record" ] || fail "--record wrote no replay"

bash "$here/replay_facts.sh" playground "$log" "replay: saved " >"$out/session-until-save.facts"
bash "$here/replay_facts.sh" playground "$log" >"$out/session.facts"
grep -q "^touch changed" "$out/session.facts" || fail "the session's log has no boosted touch"
grep -q "^touch kept\|^touch changed" "$out/session-until-save.facts" || fail "no touch before the save"

play_replay "$saved" saved
diff -u "$out/session-until-save.facts" "$out/saved.facts" ||
    fail "the F5 replay played by slamforge-host differs from the session's log up to the save"
echo "ok: the F5 replay gives the session's touches, boosts, ball velocities and console lines ($(wc -l <"$out/saved.facts") facts)"

play_replay "$record" recorded
diff -u "$out/session.facts" "$out/recorded.facts" ||
    fail "the --record replay played by slamforge-host differs from the whole session's log"
echo "ok: the --record replay gives the whole session's touches, boosts, ball velocities and console lines ($(wc -l <"$out/recorded.facts") facts)"
