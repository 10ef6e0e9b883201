#!/usr/bin/env bash
# The stand-in host program with the plugin module loaded, run on every example
# script under valgrind's memcheck, and once more writing pictures, an animation and
# the story: any memory error, and any leaked block (definite, indirect or possible),
# fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh

slamforge_require "${SLAMFORGE_BUILD_PACKAGES[@]}" "${SLAMFORGE_MEMCHECK_PACKAGES[@]}"

# The test command's Debug build when it is there (the program and module it checks are
# already built), otherwise a Debug build of the two alone.
build=build/test
if [ ! -f "$build/CMakeCache.txt" ]; then
    build=build/valgrind
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSLAMFORGE_BUILD_TESTS=OFF
fi
cmake --build "$build" -j2 --target slamforge-host SlamforgePlugin
out=$build/memcheck
rm -rf "$out"
mkdir -p "$out"

# memcheck NAME SCRIPT [OPTION...]: starts one run in the background, two at a time (one
# a core, valgrind being single-threaded); `report` tells each run's result in the order
# they started.
results=()
memcheck() {
    local name=$1 script=$2
    shift 2
    local log="$out/${name//[^A-Za-z0-9.-]/_}.memcheck.log"
    while [ "$(jobs -rp | wc -l)" -ge 2 ]; do wait -n || true; done
    results+=("$log.result")
    {
        if valgrind --quiet --leak-check=full --show-leak-kinds=all --errors-for-leak-kinds=definite,indirect,possible \
            --track-origins=yes --error-exitcode=99 --log-file="$log" \
            "$build/bin/slamforge-host" "$@" "$script" >/dev/null 2>&1; then
            echo "memcheck $name: no errors, no leaks"
        else
            echo "memcheck $name: FAILED (log $log)"
            cat "$log"
        fi >"$log.result"
    } &
}

report() {
    wait
    local failed=0 result
    for result in "${results[@]}"; do
        cat "$result"
        grep -q '^memcheck .*: FAILED' "$result" && failed=1
    done
    return $failed
}

for script in examples/*.sfs; do
    memcheck "$script" "$script"
done

# A small pinch with its pictures, page, animation and story (small canvases keep the
# drawing quick under valgrind).
pictures=$out/pictures
mkdir -p "$pictures"
printf '%s\n' "canvas 320 180" "ball 0 0 93 0 0 0" "car 0 -120 180 0 600 -400" "hit" "frame" "frame" "page" \
    >"$out/pictures.sfs"
memcheck "pictures, animation and story" "$out/pictures.sfs" \
    --frames "$pictures" --gif "$pictures/run.gif" --story "$pictures/transcript.txt"
report
