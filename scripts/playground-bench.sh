#!/usr/bin/env bash
# The playground's frame time on Xvfb with Mesa's software renderer (llvmpipe), at
# 1920 x 1080 and 2560 x 1440: a Release build draws FRAMES frames (default 600) at each
# size as fast as it can, with the banner and the world text showing, and prints the
# median and 99th percentile of the frame time, of the program's own work (input, steps,
# the scene described, every OpenGL call issued: all before the frame goes to the
# driver) and of the buffer swap (where a software driver draws the frame). Then once
# more at 1920 x 1080 after a script of a million console lines (the console keeps the
# newest 2,000, and draws the rows in view).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh

slamforge_require "${SLAMFORGE_BUILD_PACKAGES[@]}" "${SLAMFORGE_PLAYGROUND_PACKAGES[@]}"
build=build/playground-bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSLAMFORGE_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j2 --target slamforge-playground
export LIBGL_ALWAYS_SOFTWARE=1
bench() {
    local size=$1
    shift
    xvfb-run -a -s "-screen 0 ${size}x24" "$build/bin/slamforge-playground" --size "$size" --bench "$@"
}

for size in 1920x1080 2560x1440; do
    bench "$size" "${1:-600}"
done
seq -f 'console line%.0f' 1 1000000 >"$build/million-lines.sfs"
echo "After a million console lines:"
bench 1920x1080 "${1:-600}" --script "$build/million-lines.sfs"
