#!/usr/bin/env bash
# The stand-in host program with the plugin module loaded, run on every example
# script under valgrind's memcheck, and once more writing pictures, an animation and
# the story: any memory error, and any leaked block (definite, indirect or possible),
# fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh

slamforge_require "${SLAMFORGE_BUILD_PACKAGES[@]}" "${SLAMFORGE_MEMCHECK_PACKAGES[@]}"

cmake -S . -B build/valgrind -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSLAMFORGE_BUILD_TESTS=OFF
cmake --build build/valgrind -j2 --target slamforge-host SlamforgePlugin

failed=0
# memcheck NAME SCRIPT [OPTION...]
memcheck() {
    local name=$1 script=$2
    shift 2
    local log="build/valgrind/${name//[^A-Za-z0-9.-]/_}.memcheck.log"
    if valgrind --quiet --leak-check=full --show-leak-kinds=all --errors-for-leak-kinds=definite,indirect,possible \
        --track-origins=yes --error-exitcode=99 --log-file="$log" \
        build/valgrind/bin/slamforge-host "$@" "$script" >/dev/null 2>&1; then
        echo "memcheck $name: no errors, no leaks"
    else
        failed=1
        echo "memcheck $name: FAILED (log $log)"
        cat "$log"
    fi
}

for script in examples/*.sfs; do
    memcheck "$script" "$script"
done

# A small pinch with its pictures, page, animation and story (small canvases keep the
# drawing quick under valgrind).
pictures=build/valgrind/pictures
rm -rf "$pictures"
mkdir -p "$pictures"
printf '%s\n' "canvas 320 180" "ball 0 0 93 0 0 0" "car 0 -120 180 0 600 -400" "hit" "frame" "frame" "page" \
    >build/valgrind/pictures.sfs
memcheck "pictures, animation and story" build/valgrind/pictures.sfs \
    --frames "$pictures" --gif "$pictures/run.gif" --story "$pictures/transcript.txt"
exit $failed
