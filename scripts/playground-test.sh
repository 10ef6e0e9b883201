#!/usr/bin/env bash
# The playground on a real X server (Xvfb) with Mesa's software OpenGL: its failures
# against slamforge-host's (bad modules among them), a console of one very long line and
# one of a million lines, the window size's bound, a scripted pinch's screenshot checked
# pixel by pixel, the window's landmarks against slamforge-host's picture of the same frame, a
# session played with real X mouse and keyboard events (xdotool), another saved as replays
# that slamforge-host plays back to the same touches and makes into a clip, and a run under
# valgrind's memcheck (X11, GLVND and Mesa's own leaks suppressed:
# tests/playground/mesa-x11.supp). Uses the build in build/test, building what is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh

slamforge_require "${SLAMFORGE_BUILD_PACKAGES[@]}" "${SLAMFORGE_PLAYGROUND_PACKAGES[@]}" "${SLAMFORGE_MEMCHECK_PACKAGES[@]}"

build=build/test
[ -f "$build/CMakeCache.txt" ] || slamforge_configure_debug
cmake --build "$build" -j2 --target slamforge-playground slamforge-host png-probe gif-check SlamforgePlugin \
    throwing_create_module throwing_destroy_module
playground=$build/bin/slamforge-playground
host=$build/bin/slamforge-host
probe=$build/bin/png-probe
out=$build/playground-test
rm -rf "$out"
mkdir -p "$out"

# Mesa's software renderer, whatever else the machine has.
export LIBGL_ALWAYS_SOFTWARE=1
# The Camera window's settings file of the test's own: the user's own left alone and unread.
export XDG_CONFIG_HOME=$PWD/$out/config  # absolute: a relative one is to be ignored
# Each run gets an X authority file of the test's own: without one, xvfb-run makes a
# temporary directory and exits 5 whenever removing it fails, whatever the program did.
display_runs=0
on_display() {
    display_runs=$((display_runs + 1))
    local auth="$out/xauthority-$BASHPID-$display_runs"
    : >"$auth"
    local status=0
    xvfb-run -a -f "$auth" -s "-screen 0 1280x720x24" "$@" || status=$?
    rm -f "$auth"
    return "$status"
}

failed=0
pass() { echo "ok: $*"; }
fail() { echo "FAIL: $*"; failed=1; }

# --- Failures, as slamforge-host has them ---

status=0
env -u DISPLAY -u WAYLAND_DISPLAY "$playground" >"$out/nodisplay.out" 2>"$out/nodisplay.err" || status=$?
if [ "$status" -eq 1 ] && [ "$(wc -l <"$out/nodisplay.err")" -eq 1 ] && grep -q "xvfb-run" "$out/nodisplay.err" &&
    grep -q "desktop session" "$out/nodisplay.err"; then
    pass "no display: exit 1 and one line naming the remedy"
else
    fail "no display: status $status, stderr: $(cat "$out/nodisplay.err")"
fi

# Same stderr and status from both programs.
same_as_host() {
    local what=$1 script=$2
    shift 2
    local host_status=0 playground_status=0
    "$host" "$@" "$script" >/dev/null 2>"$out/host.err" || host_status=$?
    on_display "$playground" "$@" --script "$script" --quit-after 0 >/dev/null 2>"$out/playground.err" || playground_status=$?
    if [ "$host_status" -ne 0 ] && [ "$host_status" -eq "$playground_status" ] && cmp -s "$out/host.err" "$out/playground.err"; then
        pass "$what: status $host_status and the message of slamforge-host: $(cat "$out/host.err")"
    else
        fail "$what: slamforge-host $host_status '$(cat "$out/host.err")', playground $playground_status '$(cat "$out/playground.err")'"
    fi
}
same_as_host "a module that cannot be loaded" examples/pinch-exact.sfs --module "$out/no-such-module.so"
printf 'console sf_help\nball 0 0\nframe\n' >"$out/bad-line.sfs"
same_as_host "a bad script line" "$out/bad-line.sfs"
same_as_host "a folder given as the script" examples
# Modules that took both programs down: cut short inside its first segment (SIGBUS in
# the system loader), a create entry that throws, a destroy entry that throws (at the end).
head -c 4096 "$build/bin/SlamforgePlugin.so" >"$out/truncated.so"
same_as_host "a module file cut short" examples/pinch-exact.sfs --module "$out/truncated.so"
printf 'console throwing_ping\n' >"$out/ping.sfs"
same_as_host "a module whose create entry throws" "$out/ping.sfs" --module "$build/bin/throwing_create_module.so"
same_as_host "a module whose destroy entry throws" "$out/ping.sfs" --module "$build/bin/throwing_destroy_module.so"

# --- The window's size: at most the largest common display ---
for size in 16384x16384 7681x720 1280x4321; do
    status=0
    "$playground" --size "$size" >/dev/null 2>"$out/size.err" || status=$?
    if [ "$status" -eq 2 ] && head -n 1 "$out/size.err" | grep -q "^error: --size $size: a window is at most 7680x4320 pixels" &&
        grep -q "^usage: slamforge-playground" "$out/size.err"; then
        pass "--size $size: refused with status 2, the bound and the usage"
    else
        fail "--size $size: status $status, stderr: $(cat "$out/size.err")"
    fi
done

# --- The console: one line of 17,000 characters, then a million lines ---
# The first took the program down at its first frame (16-bit vertex indices), the second
# slowed every frame; the console keeps the newest 2,000 lines, each row drawn cut.
console_script() {
    local what=$1 script=$2 kept=$3
    local status=0
    on_display "$playground" --log --script "$script" --quit-after 0.3 >"$out/console.out" 2>"$out/console.err" || status=$?
    if [ "$status" -eq 0 ] && grep -q "^kept: $kept$" "$out/console.out" &&
        grep -q "^unloaded: 0 handles alive, 0 unbalanced releases$" "$out/console.out"; then
        pass "$what: exit 0, $(grep "^kept: " "$out/console.out")"
    else
        fail "$what: status $status, $(grep "^kept: " "$out/console.out"), stderr: $(head -c 500 "$out/console.err")"
    fi
}
printf 'console %s\n' "$(head -c 17000 /dev/zero | tr '\0' x)" >"$out/long-line.sfs"
console_script "a console line of 17,000 characters" "$out/long-line.sfs" "2 console lines of 2 shown"
seq -f 'console line%.0f' 1 1000000 >"$out/million-lines.sfs"
console_script "a million console lines" "$out/million-lines.sfs" "2000 console lines of 1000001 shown"

# Output that cannot be written: the log on /dev/full, the screenshot on a full disk (a
# tmpfs too small for it, in a mount namespace of the test's own).
status=0
on_display "$playground" --log --script examples/pinch-exact.sfs --quit-after 0 >/dev/full 2>"$out/full-log.err" || status=$?
if [ "$status" -eq 2 ] &&
    [ "$(cat "$out/full-log.err")" = "error: cannot write the standard output: No space left on device" ]; then
    pass "--log on /dev/full: status 2 and $(cat "$out/full-log.err")"
else
    fail "--log on /dev/full: status $status, stderr: $(cat "$out/full-log.err")"
fi
if unshare -m --propagation private true 2>/dev/null; then
    mkdir -p "$out/small"
    status=0
    # Runs the playground on the tmpfs, then lists what is left there (the mount goes with it).
    on_display unshare -m --propagation private bash -c \
        'mount -t tmpfs -o size=40k tmpfs "$1" || exit 99; dir=$1 list=$2; shift 2; "$@"; s=$?; ls -A "$dir" >"$list"; exit $s' \
        mount "$out/small" "$out/small-left" "$playground" --script examples/pinch-exact.sfs --quit-after 0 --screenshot "$out/small/shot.png" \
        >/dev/null 2>"$out/full-shot.err" || status=$?
    expected="error: cannot write the screenshot $out/small/shot.png: No space left on device"
    if [ "$status" -eq 2 ] && [ "$(cat "$out/full-shot.err")" = "$expected" ] && [ ! -s "$out/small-left" ]; then
        pass "a screenshot on a full disk: status 2, $expected, no file left"
    else
        fail "a screenshot on a full disk: status $status, stderr: $(cat "$out/full-shot.err")"
    fi
else
    echo "skipped: a screenshot on a full disk: no mount namespace of the test's own (unshare -m is not allowed here)"
fi

# --- A scripted pinch, then the screenshot ---
# On 1280 x 720 the credit line starts at (588, 43) and the banner at (588, 403).
status=0
on_display "$playground" --script examples/pinch-exact.sfs --quit-after 0.3 --screenshot "$out/pinch.png" \
    >/dev/null 2>"$out/pinch.err" || status=$?
if [ "$status" -ne 0 ] || [ ! -f "$out/pinch.png" ]; then
    fail "scripted pinch: status $status, no screenshot: $(cat "$out/pinch.err")"
else
    count() { "$probe" "$out/pinch.png" "$@"; }
    banner_green=$(count 588 403 1280 463 banner-green)
    banner_grey=$(count 588 403 1280 463 credit-grey)
    credit_grey=$(count 588 43 1010 103 credit-grey)
    credit_green=$(count 588 43 1010 103 banner-green)
    above_banner=$(count 588 330 1280 390 banner-green)
    if [ "$banner_green" -gt 3000 ] && [ "$credit_grey" -gt 1500 ] && [ "$banner_grey" -eq 0 ] &&
        [ "$credit_green" -eq 0 ] && [ "$above_banner" -eq 0 ]; then
        pass "scripted pinch: the banner's green text at its place ($banner_green pixels), the credit line's grey at its own ($credit_grey)"
    else
        fail "scripted pinch: banner green $banner_green (grey $banner_grey), credit grey $credit_grey (green $credit_green), green above the banner $above_banner"
    fi
fi

# --- The ball camera through a scripted dodge ---
# The car dives onto the ball and flips over it; the ball camera, on from the start,
# must show the ball in every frame (the log tells "camera: ball out of view" otherwise).
status=0
on_display "$playground" --log --camera ball --script tests/playground/ball-camera-dodge.sfs --quit-after 0.3 \
    --screenshot "$out/ball-camera.png" >"$out/ball-camera.out" 2>"$out/ball-camera.err" || status=$?
if [ "$status" -eq 0 ] && grep -q "^camera: ball$" "$out/ball-camera.out" && grep -q "^touch: " "$out/ball-camera.out" &&
    grep -q "^script: done$" "$out/ball-camera.out" && ! grep -q "^camera: ball out of view$" "$out/ball-camera.out" &&
    [ -f "$out/ball-camera.png" ]; then
    pass "ball camera through a dodge: the ball in view in every frame, the touch told"
else
    fail "ball camera through a dodge: status $status, $(grep -c "^camera: ball out of view" "$out/ball-camera.out") times out of view, $(cat "$out/ball-camera.err")"
fi

# --- The Camera window's settings file, read at the start: its bad lines told once in the console ---
camera_file=$XDG_CONFIG_HOME/slamforge/camera.cfg
mkdir -p "$(dirname "$camera_file")"
printf 'fov 100\ndistance far\nzoom 2\n' >"$camera_file"
status=0
on_display "$playground" --log --quit-after 0.2 >"$out/camera-file.out" 2>"$out/camera-file.err" || status=$?
expected="console: camera settings $camera_file: line 2: not a number for distance: 'far'; line 3: unknown setting 'zoom'; the defaults are used for these"
if [ "$status" -eq 0 ] && [ "$(grep -cxF "$expected" "$out/camera-file.out")" -eq 1 ]; then
    pass "a camera settings file with bad lines: told once in the console, naming each"
else
    fail "a camera settings file with bad lines: status $status, $(grep "camera settings" "$out/camera-file.out")"
fi
rm -f "$camera_file"

# --- Two back ends, one world: the window (GPU) against slamforge-host's frame (CPU) ---
# The same frame through both, compared at landmarks where no GUI window lies over the
# scene: each a 5 x 5 average, within a few levels (software OpenGL's pixels shift with
# the CPU's features and Mesa's version, so whole pictures are not compared).
landmark_tolerance=6
landmarks=(
    "ball 560 390"
    "car-roof 430 426"
    "wall 860 200"
    "floor-cell 700 600"
    "sky 650 20"
    "banner-letters 700 428"
)
rm -rf "$out/landmarks"
status=0
"$host" --frames "$out/landmarks" tests/playground/landmarks.sfs >/dev/null 2>&1 || status=$?
on_display "$playground" --script tests/playground/landmarks.sfs --quit-after 0.3 \
    --screenshot "$out/landmarks/window.png" >/dev/null 2>&1 || status=$?
if [ "$status" -eq 0 ]; then
    for landmark in "${landmarks[@]}"; do
        read -r name x y <<<"$landmark"
        read -r difference window picture < <("$probe" "$out/landmarks/window.png" "$x" "$y" landmark \
            "$out/landmarks/frame-0001.png")
        if [ "$difference" -le "$landmark_tolerance" ]; then
            pass "landmark $name at ($x, $y): window $window, picture $picture"
        else
            fail "landmark $name at ($x, $y): window $window, picture $picture, $difference levels apart"
        fi
    done
else
    fail "the landmarks script did not run (status $status)"
fi

# --- Real mouse and keyboard ---
if on_display bash tests/playground/session.sh "$playground" "$out/session.log"; then
    pass "session with real X input"
else
    fail "session with real X input (log $out/session.log)"
fi

# --- A pinch drill with real keys, its attempts logged and kept in the history ---
if on_display bash tests/playground/drill_session.sh "$playground" "$out/drill.log" "$out/drill-data"; then
    pass "a drill with real X input"
else
    fail "a drill with real X input (log $out/drill.log)"
fi

# --- A session saved as replays, played back by slamforge-host, and made into a clip ---
mkdir -p "$out/replays"
if on_display bash tests/playground/replay_session.sh "$playground" "$host" "$build/bin/gif-check" "$out/replays"; then
    pass "replays of a session with real X input"
else
    fail "replays of a session with real X input (files in $out/replays)"
fi

# --record into a folder that is not there: the message, status 2.
status=0
on_display "$playground" --record "$out/no-such-folder/replay.sfs" --quit-after 0.2 >"$out/record-fail.out" \
    2>"$out/record-fail.err" || status=$?
if [ "$status" -eq 2 ] &&
    grep -q "^error: cannot write the replay $out/no-such-folder/replay.sfs: No such file or directory$" "$out/record-fail.err" &&
    [ ! -e "$out/no-such-folder" ]; then
    pass "--record that cannot be written: status 2 and the reason"
else
    fail "--record that cannot be written: status $status, $(cat "$out/record-fail.err")"
fi

# --- The memory check: a played-out pinch with the settings page, then the window closes ---
status=0
on_display valgrind --quiet --keep-debuginfo=yes --suppressions=tests/playground/mesa-x11.supp \
    --leak-check=full --show-leak-kinds=definite,indirect,possible --errors-for-leak-kinds=definite,indirect,possible \
    --num-callers=40 --error-exitcode=99 --log-file="$out/memcheck.log" \
    "$playground" --log --script examples/pinch.sfs --quit-after 0.2 >"$out/memcheck.out" 2>&1 || status=$?
if [ "$status" -eq 0 ] && grep -q "^unloaded: 0 handles alive, 0 unbalanced releases$" "$out/memcheck.out"; then
    pass "memcheck: the module unloaded cleanly, no memory error, no leaked block"
else
    fail "memcheck: status $status (log $out/memcheck.log)"
    cat "$out/memcheck.log"
fi

exit $failed
