#!/usr/bin/env bash
# The stand-in host program with the plugin module loaded, run on every example
# script under valgrind's memcheck: any memory error, and any leaked block (definite,
# indirect or possible), fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh

slamforge_require "${SLAMFORGE_BUILD_PACKAGES[@]}" "${SLAMFORGE_MEMCHECK_PACKAGES[@]}"

cmake -S . -B build/valgrind -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSLAMFORGE_BUILD_TESTS=OFF
cmake --build build/valgrind -j2 --target slamforge-host SlamforgePlugin

failed=0
for script in examples/*.sfs; do
    log="build/valgrind/$(basename "$script" .sfs).memcheck.log"
    if valgrind --quiet --leak-check=full --show-leak-kinds=all --errors-for-leak-kinds=definite,indirect,possible \
        --track-origins=yes --error-exitcode=99 --log-file="$log" \
        build/valgrind/bin/slamforge-host "$script" >/dev/null; then
        echo "memcheck $script: no errors, no leaks"
    else
        failed=1
        echo "memcheck $script: FAILED (log $log)"
        cat "$log"
    fi
done
exit $failed
