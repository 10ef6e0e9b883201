#!/usr/bin/env bash
# The playground's frame time at 1280 x 720 on Xvfb with Mesa's software renderer
# (llvmpipe): a Release build draws FRAMES frames (default 600) as fast as it can, with the
# banner and the world text showing, and prints the median and 99th percentile of the
# frame time, and of its parts (the scene picture, its upload, the buffer swap).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh

slamforge_require "${SLAMFORGE_BUILD_PACKAGES[@]}" "${SLAMFORGE_PLAYGROUND_PACKAGES[@]}"
cmake -S . -B build/playground-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DSLAMFORGE_BUILD_TESTS=OFF >/dev/null
cmake --build build/playground-bench -j2 --target slamforge-playground
export LIBGL_ALWAYS_SOFTWARE=1
xvfb-run -a -s "-screen 0 1280x720x24" build/playground-bench/bin/slamforge-playground --size 1280x720 \
    --bench "${1:-600}"
