#!/usr/bin/env bash
# A session played with real X input (xdotool), saved as replays and played back by
# slamforge-host: the car driven, a jump, pinches from above, a command typed in the
# console window, the target speed set on the settings page; the replay saved with F5 part-way, a clip made with F6 in the
# background; then the reset, and the last 4 seconds saved with F5 (a cut after the reset,
# the part from it a lead-in); and the whole session written by --record at the end. Each replay played by
# slamforge-host must give the touches (their outcome and the ball's velocity to the bit)
# and console lines of the session's log; played twice, the same transcript; the clip a
# GIF of a frame for each 1/30 s of the replay; a line of it spoilt by hand, an error
# naming that line. Last, a session started with a script that touches the ball twice:
# its --record replay has the script's touches.
#
#     replay_session.sh PLAYGROUND HOST GIF_CHECK OUTDIR
#
# Exits non-zero, saying why, at the first thing that does not happen.
set -uo pipefail
playground=$1
host=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")  # also run from another folder
gif_check=$3
out=$(cd "$4" && pwd)
here=$(dirname "$0")
log=$out/replay-session.log
record=$out/recorded.sfs
export XDG_DATA_HOME=$out/data  # F5 saves under it: $XDG_DATA_HOME/slamforge/replays
pid=

source "$here/x_input.sh"

# The facts of a replay played by slamforge-host, into $out/NAME.facts; also checks
# the run's status.
play_replay() {
    local replay=$1 name=$2 status=0
    "$host" --story "$out/$name.transcript" "$replay" >"$out/$name.story" 2>"$out/$name.err" || status=$?
    [ "$status" -eq 0 ] || fail "slamforge-host on $replay ended with status $status: $(cat "$out/$name.err")"
    bash "$here/replay_facts.sh" host "$out/$name.transcript" "$out/$name.story" >"$out/$name.facts"
}

rm -rf "$out/data" "$record"
: >"$log"  # there before the first look at it, not when the background start opens it
"$playground" --log --record "$record" >"$log" 2>&1 &
pid=$!
wait_for "^ui: ready" 30 || fail "no window came up"
window=$(xdotool search --sync --name "Slamforge Playground" | head -n1)
[ -n "$window" ] || fail "no window named Slamforge Playground"
open_window situations situation-pinch-from-above
open_window console console-input
open_window settings page-checkbox
open_window replay replay-seconds

# Driven from the reset into the ball (a touch on the ground, no pinch), with a jump on
# the way.
on_scene
mark=$(lines)
hold_key w 0.5
xdotool mousedown 3  # the right button: the jump
sleep 0.1
xdotool mouseup 3
hold_key w 2.5
wait_for "^hold: car throttle=1" 5 "$mark" || fail "the throttle did not drive the car"
wait_for "^touch: kept" 5 "$mark" || fail "the car driven into the ball did not touch it"
# The pinch from above: the car's jump brings it down onto the ball.
click situation-pinch-from-above
on_scene
mark=$(lines)
sleep 1.6
wait_for "^touch: changed" 10 "$mark" || fail "the car coming down onto the ball was not boosted"
tap q  # the situation's held jump let go: the next one's jump is its own
# A command typed in the console window, then another pinch at the new speed.
click console-input
xdotool type --delay 40 "sf_setspeed 120"
tap Return
wait_for "^typed: sf_setspeed 120$" 10 || fail "the console did not take the typed line"
xdotool type --delay 40 "sf_help"
tap Return
wait_for "^typed: sf_help$" 10 || fail "the console did not take sf_help"
# The target speed set on the page: a click on its slider, below the checkbox.
read -r box_x box_y < <(place page-checkbox)
[ -n "$box_y" ] || fail "the playground did not say where the page is"
xdotool mousemove --window "$window" $((box_x + 200)) $((box_y + 35))
sleep 0.2
xdotool click 1
sleep 0.3
click situation-pinch-from-above
on_scene
mark=$(lines)
sleep 1.6
wait_for "^touch: changed" 10 "$mark" || fail "the second pinch was not boosted"
wait_for "^draw: text .* Ball SF Activated! ([0-9]* KPH)$" 10 "$mark" || fail "no banner after the second pinch"
speed=$(tail -n +"$((mark + 1))" "$log" | grep -m1 -o "Ball SF Activated! ([0-9]* KPH)" | tr -dc 0-9)
[ "$speed" != 120 ] || fail "the click on the page's speed slider left the speed at 120"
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
# F6: the same as a replay beside it, and its clip made by slamforge-host meanwhile.
mark=$(lines)
tap F6
wait_for "^clip: making " 10 "$mark" || fail "F6 started no clip"
clip_replay=$(tail -n +"$((mark + 1))" "$log" | grep -m1 "^replay: saved " | cut -d' ' -f3-)
wait_for "^clip: saved " 180 "$mark" || fail "the clip was not made: $(grep "^clip: " "$log" | tail -n 1)"
clip=$(tail -n +"$((mark + 1))" "$log" | grep -m1 "^clip: saved " | cut -d' ' -f3-)
echo "ok: F6 made the clip $clip in the background ($(tail -n +"$((mark + 1))" "$log" | grep -c "^clip: [0-9]") progress lines)"
# The last 4 seconds: the reset, a wait, a drive into the ball, F5. The cut falls in the
# wait, after the reset: the replay's lead-in makes the world from the reset. A reset
# makes the world anew whole only when the car's past has ended (on its wheels a quarter
# second, no jump held); after the pinch and the clip the car may still be tumbling, so it
# is reset once and left to stand a second first.
click replay-seconds
xdotool key ctrl+a
xdotool type --delay 40 "4"
tap Return
on_scene
mark=$(lines)
tap r
wait_for "^situation: Reset" 5 "$mark" || fail "R did not reset"
sleep 1
mark=$(lines)
tap r
wait_for "^situation: Reset" 5 "$mark" || fail "R did not reset the second time"
sleep 2
hold_key w 2.5
wait_for "^touch: kept" 5 "$mark" || fail "the car driven into the ball after the reset did not touch it"
sleep 0.5
mark=$(lines)
tap F5
wait_for "^replay: saved " 10 "$mark" || fail "F5 saved no replay of the last 4 seconds"
cut_saved=$(tail -n +"$((mark + 1))" "$log" | grep -m1 "^replay: saved " | cut -d' ' -f3-)
grep -q "^# the last 4 seconds: .* after a lead-in of [0-9]* steps from the situation Reset" "$cut_saved" &&
    grep -q "^lead-in$" "$cut_saved" && grep -q "^cut$" "$cut_saved" ||
    fail "the last 4 seconds are not cut after the reset: $(grep "^# the" "$cut_saved")"
# Played on a little, then the window closed: --record writes the whole session.
on_scene
hold_key s 0.5
close_window
[ -f "$record" ] || fail "--record wrote no replay"

bash "$here/replay_facts.sh" playground "$log" "replay: saved " >"$out/session-until-save.facts"
bash "$here/replay_facts.sh" playground "$log" >"$out/session.facts"
grep -q "^touch changed" "$out/session.facts" || fail "the session's log has no boosted touch"
grep -q "^touch kept\|^touch changed" "$out/session-until-save.facts" || fail "no touch before the save"

grep -q "^console sf_setspeed 120$" "$saved" || fail "the typed command is not in the replay"
grep -q "^console sf_setspeed [0-9.]*$" <(grep -v "^console sf_setspeed 200$\|^console sf_setspeed 120$" "$saved") ||
    fail "the speed set on the page is not in the replay as the command that sets it"
play_replay "$saved" saved
diff -u "$out/session-until-save.facts" "$out/saved.facts" ||
    fail "the F5 replay played by slamforge-host differs from the session's log up to the save"
echo "ok: the F5 replay gives the session's touches, boosts, ball velocities and console lines ($(wc -l <"$out/saved.facts") facts)"

play_replay "$cut_saved" cut
bash "$here/replay_facts.sh" playground "$log" "replay: saved $cut_saved" "situation: Reset" | grep "^touch" >"$out/session-cut.facts"
grep -q . "$out/session-cut.facts" || fail "no touch after the reset"
diff -u "$out/session-cut.facts" <(grep "^touch" "$out/cut.facts") ||
    fail "the replay of the last 4 seconds differs from the session's touches after the reset"
echo "ok: the replay cut after the reset gives the session's touches after it ($(wc -l <"$out/session-cut.facts") touches)"

play_replay "$record" recorded
diff -u "$out/session.facts" "$out/recorded.facts" ||
    fail "the --record replay played by slamforge-host differs from the whole session's log"
echo "ok: the --record replay gives the whole session's touches, boosts, ball velocities and console lines ($(wc -l <"$out/recorded.facts") facts)"

# The same replay again: the same transcript. The overlay's frames are left out of the
# comparison: the banner's two seconds run on the real clock, so on a busy machine the
# frame where it ends may come out either way.
play_replay "$record" again
diff <(grep -v "^draw: \|^frame: " "$out/recorded.transcript") <(grep -v "^draw: \|^frame: " "$out/again.transcript") >/dev/null ||
    fail "the same replay played twice gave different transcripts"
echo "ok: the same replay played twice gives the same transcript ($(wc -l <"$out/again.transcript") lines)"

# The clip: a frame for each 1/30 s of its replay, shown for as long, at 480 x 270.
steps=$(sed -n 's/^# the whole session: \([0-9]*\) steps.*/\1/p' "$clip_replay")
[ -n "$steps" ] || fail "the clip's replay $clip_replay does not say its steps"
read -r width height frames centiseconds < <("$gif_check" "$clip") || fail "the clip $clip is no GIF that decodes"
[ "$width" -eq 480 ] && [ "$height" -eq 270 ] || fail "the clip is $width x $height, not 480 x 270"
[ "$frames" -eq $((steps / 4)) ] || fail "the clip has $frames frames; its $steps steps make $((steps / 4))"
expected=$((steps * 100 / 120))
[ $((centiseconds - expected)) -le 4 ] && [ $((expected - centiseconds)) -le 4 ] ||
    fail "the clip plays for $centiseconds cs; its replay lasts $expected cs"
echo "ok: the clip is a 480 x 270 GIF of $frames frames, $centiseconds cs, as its $steps steps make"
# --clip on its own: the same animation from the command line, nothing else written.
mkdir -p "$out/clip-alone"
status=0
(cd "$out/clip-alone" && "$host" --clip alone.gif "$clip_replay" >transcript.out 2>clip.err) || status=$?
[ "$status" -eq 0 ] || fail "slamforge-host --clip ended with status $status: $(cat "$out/clip-alone/clip.err")"
[ "$(ls "$out/clip-alone")" = "$(printf 'alone.gif\nclip.err\ntranscript.out')" ] ||
    fail "--clip left other files: $(ls "$out/clip-alone")"
read -r _ _ frames_alone _ < <("$gif_check" "$out/clip-alone/alone.gif") || fail "--clip wrote no GIF that decodes"
[ "$frames_alone" -eq "$frames" ] || fail "--clip made $frames_alone frames, F6 $frames"
echo "ok: slamforge-host --clip makes the same $frames frames and keeps no picture"

# A replay spoilt by hand: the error names its line, status 2.
line=$(grep -n "^hold car" "$record" | head -n 1 | cut -d: -f1)
sed "${line}s/.*/hold car throttle=2/" "$record" >"$out/spoilt.sfs"
status=0
"$host" "$out/spoilt.sfs" >/dev/null 2>"$out/spoilt.err" || status=$?
[ "$status" -eq 2 ] && grep -q "^error: line $line: 'throttle=2' does not hold a value from -1 to 1" "$out/spoilt.err" ||
    fail "a spoilt line $line: status $status, $(cat "$out/spoilt.err")"
echo "ok: a replay with a bad line $line is refused with the line's number and status 2"

# A session started with a script: a second car's graze, then the car jumping behind the
# ball and diving (a forward dodge) into it. The whole session's replay has the script's touches, and free play's after it.
cat >"$out/two-touches.sfs" <<'EOF2'
console sf_setspeed 150
ball 0 0 93.15 0 250 0
car2 -100 900 17.01 0 -1200 0 rotation 0 -16384 0
car 0 -300 17.01 0 300 0 hold jump
simulate 0.4
hold car dive
simulate 1
EOF2
log=$out/script-session.log
script_record=$out/script-recorded.sfs
status=0
"$playground" --log --record "$script_record" --script "$out/two-touches.sfs" --quit-after 0.3 >"$log" 2>&1 || status=$?
pid=
[ "$status" -eq 0 ] || fail "the script-started session ended with status $status"
bash "$here/replay_facts.sh" playground "$log" >"$out/script-session.facts"
[ "$(grep -c "^touch" "$out/script-session.facts")" -ge 2 ] || fail "the script did not touch the ball twice"
play_replay "$script_record" script-recorded
diff -u "$out/script-session.facts" "$out/script-recorded.facts" ||
    fail "the script-started session's replay differs from its log"
echo "ok: the script-started session's replay gives the script's touches ($(grep -c "^touch" "$out/script-session.facts")) and console lines"
