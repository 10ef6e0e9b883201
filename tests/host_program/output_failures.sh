#!/usr/bin/env bash
# slamforge-host where what it writes cannot all be written: a disk that fills up part-way
# through the pictures, a folder on a read-only file system, a standard output that takes
# nothing (/dev/full, a closed descriptor) and a transcript on /dev/full; and where what it
# reads or draws would not fit in memory: an endless script line and a picture too large
# for what memory is left. Linux only: small tmpfs file systems mounted in a mount
# namespace of the test's own (unshare -m, as root), memory bounded with ulimit -v.
#
#     output_failures.sh HOST PNG_CHECK WORKDIR SANITIZED
#
# SANITIZED is ON for a build under the address sanitizer, whose shadow memory no
# ulimit -v leaves room for: the memory cases are then skipped. A case that cannot run
# here says why; the test fails on any case that runs and fails.
set -uo pipefail
host=$1
png_check=$2
work=$3
sanitized=$4

# Mounts made from here on are the test's own, and go when it ends.
if [ -z "${SLAMFORGE_OWN_MOUNTS:-}" ] && unshare -m --propagation private true 2>/dev/null; then
    SLAMFORGE_OWN_MOUNTS=1 exec unshare -m --propagation private bash "$0" "$@"
fi

failed=0
pass() { echo "ok: $*"; }
fail() { echo "FAIL: $*"; failed=1; }
skip() { echo "skipped: $*"; }

rm -rf "$work"
mkdir -p "$work"
cd "$work" || exit 1

# A tmpfs of SIZE at DIR, in the test's own mount namespace; false (and says why) when
# none can be mounted here.
mount_tmpfs() {
    local dir=$1 size=$2
    if [ -z "${SLAMFORGE_OWN_MOUNTS:-}" ]; then
        echo "no mount namespace of the test's own (unshare -m is not allowed here)"
        return 1
    fi
    mkdir -p "$dir"
    mount -t tmpfs -o "size=$size" tmpfs "$dir" 2>&1 || return 1
}

# Ten frames of 640 x 360 (about 45 KB each as PNG) and a settings page: 11 pictures.
cat >pictures.sfs <<'EOF'
canvas 640 360
camera 0 -1500 300 -1200 16384 0
ball 0 0 92.75 0 0 0
car 0 -879 18 0 700 600
simulate 1 10
page
EOF

# --- A disk that fills up part-way: the run ends at the first picture that does not fit ---
if why=$(mount_tmpfs small 200k); then
    frames=small/frames
    status=0
    "$host" --frames "$frames" --gif "$frames/run.gif" --story story.txt pictures.sfs >full.out 2>full.err || status=$?
    pngs=("$frames"/*.png)
    [ -e "${pngs[0]}" ] || pngs=()
    count=${#pngs[@]}
    errors=$(grep -c '^error: ' full.err)
    error=$(grep '^error: ' full.err)
    failed_picture=$(sed -n 's/^error: cannot write the picture \(.*\): No space left on device$/\1/p' full.err)
    if [ "$status" -eq 2 ] && [ "$errors" -eq 1 ] && [ -n "$failed_picture" ] && [ ! -e "$failed_picture" ] &&
        [ "$count" -ge 1 ] && [ "$count" -lt 11 ] && "$png_check" "${pngs[@]}" &&
        grep -qx "pictures: $count in $frames" full.err && grep -qx "pictures: $count of 11 written in $frames" full.out &&
        [ -z "$(find "$frames" -name '*.part')" ] && [ ! -e "$frames/run.gif" ]; then
        pass "a full disk: status 2, one error ($error), the $count pictures before it whole and counted, no animation, nothing half-written"
    else
        fail "a full disk: status $status, $count pictures, $errors errors: $(cat full.err); story: $(cat full.out); files: $(ls "$frames")"
    fi
else
    skip "a full disk: $why"
fi

# --- A read-only folder: found before anything runs, one error ---
if why=$(mount_tmpfs readonly 1m); then
    mkdir readonly/frames
    mount -o remount,ro readonly
    status=0
    "$host" --frames readonly/frames pictures.sfs >readonly.out 2>readonly.err || status=$?
    if [ "$status" -eq 2 ] && [ ! -s readonly.out ] &&
        [ "$(cat readonly.err)" = "error: cannot write into the folder readonly/frames: Read-only file system" ]; then
        pass "a read-only folder: status 2 and one error before the run: $(cat readonly.err)"
    else
        fail "a read-only folder: status $status, stderr: $(cat readonly.err), stdout: $(head -c 300 readonly.out)"
    fi
else
    skip "a read-only folder: $why"
fi

# --- Standard output and the transcript that take nothing ---
printf "console sf_help\n" >help.sfs
# Each: the command's words after the host, where its standard output goes, the one line
# expected on standard error.
check_output() {
    local what=$1 expected=$2
    shift 2
    local status=0
    "$@" 2>output.err || status=$?
    if [ "$status" -eq 2 ] && [ "$(cat output.err)" = "$expected" ]; then
        pass "$what: status 2 and '$expected'"
    else
        fail "$what: status $status, stderr: $(cat output.err)"
    fi
}
check_output "standard output on /dev/full" "error: cannot write the standard output: No space left on device" \
    eval '"$host" help.sfs >/dev/full'
check_output "standard output closed" "error: cannot write the standard output: Bad file descriptor" \
    eval '"$host" help.sfs >&-'
check_output "the transcript on /dev/full" "error: cannot write the transcript /dev/full: No space left on device" \
    eval '"$host" --story /dev/full help.sfs >/dev/null'
[ -c /dev/full ] || fail "the transcript on /dev/full replaced the device"

# --- Memory: an endless line, and a picture larger than what is left ---
if [ "$sanitized" = ON ]; then
    skip "memory limits: the address sanitizer's shadow memory does not fit under ulimit -v"
else
    # The program's address space with the module loaded and the font read, while it
    # waits; the limit leaves it 64 MB more.
    printf "console sf_help\nwait 5\n" >wait.sfs
    "$host" --frames baseline wait.sfs >/dev/null 2>&1 &
    pid=$!
    for ((i = 0; i < 100; i++)); do
        grep -q SlamforgePlugin "/proc/$pid/maps" 2>/dev/null && break
        sleep 0.1
    done
    baseline_kb=$(awk '/^VmSize:/ { print $2 }' "/proc/$pid/status")
    kill "$pid"
    wait "$pid" 2>/dev/null
    limit_kb=$((baseline_kb + 65536))

    # A line that never ends: read whole it would pass any limit; refused at 1 MiB it
    # fits in the program's own 64 MB.
    { echo "console sf_help"; tr '\0' x </dev/zero; } | (ulimit -v "$limit_kb" && exec "$host") >long.out 2>long.err
    status=${PIPESTATUS[1]}
    expected="error: line 2: longer than 1048576 bytes (1 MiB), the longest a script line may be"
    if [ "$status" -eq 2 ] && [ "$(cat long.err)" = "$expected" ] && grep -q "^console: Slamforge - sf_toggle" long.out; then
        pass "an endless line, within $((limit_kb / 1024)) MB of address space: $expected"
    else
        fail "an endless line within $((limit_kb / 1024)) MB: status $status, stderr: $(head -c 300 long.err)"
    fi

    # An 8K picture (133 MB) in 64 MB: out of memory, said; the story printed so far
    # stays printed, and no half transcript or picture is left.
    printf 'canvas 7680 4320\nframe\n' >large.sfs
    status=0
    (ulimit -v "$limit_kb" && exec "$host" --frames large --story large.txt large.sfs) >large.out 2>large.err || status=$?
    if [ "$status" -eq 2 ] && [ "$(tail -n 1 large.err)" = "error: out of memory" ] &&
        grep -q "^console: Slamforge loaded" large.out && [ -z "$(ls -A large)" ] && ! ls large.txt* >/dev/null 2>&1; then
        pass "out of memory: status 2, the message, the story so far printed, nothing half-written"
    else
        fail "out of memory: status $status, stderr: $(cat large.err), stdout: $(cat large.out), files: $(ls -A large large.txt* 2>&1)"
    fi
fi

exit $failed
