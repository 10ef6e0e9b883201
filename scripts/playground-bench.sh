#!/usr/bin/env bash
# The playground's frame time on Xvfb with Mesa's software renderer (llvmpipe), at
# 1920 x 1080 and 2560 x 1440: a Release build draws FRAMES frames (default 600) at each
# size as fast as it can, with the banner and the world text showing, and prints the
# median and 99th percentile of the frame time, of the program's own work (input, steps,
# the scene described, every OpenGL call issued: all before the frame goes to the
# driver) and of the buffer swap (where a software driver draws the frame).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh

slamforge_require "${SLAMFORGE_BUILD_PACKAGES[@]}" "${SLAMFORGE_PLAYGROUND_PACKAGES[@]}"
cmake -S . -B build/playground-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DSLAMFORGE_BUILD_TESTS=OFF >/dev/null
cmake --build build/playground-bench -j2 --target slamforge-playground
export LIBGL_ALWAYS_SOFTWARE=1
for size in 1920x1080 2560x1440; do
    xvfb-run -a -s "-screen 0 ${size}x24" build/playground-bench/bin/slamforge-playground --size "$size" \
        --bench "${1:-600}"
done
