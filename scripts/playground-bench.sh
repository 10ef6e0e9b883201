#!/usr/bin/env bash
# The playground's frame time at 1280 x 720 on Xvfb with Mesa's software renderer
# (llvmpipe): a Release build draws FRAMES frames (default 600) as fast as it can, with the
# banner and the world text showing, and prints the median and 99th percentile of the
# frame time, and of its parts (the scene picture, its upload, the buffer swap). Twice:
# with the console holding only the module's loaded line, then after a script of a
# million console lines (the console keeps the newest 2,000, and draws the rows in view).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh

slamforge_require "${SLAMFORGE_BUILD_PACKAGES[@]}" "${SLAMFORGE_PLAYGROUND_PACKAGES[@]}"
build=build/playground-bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSLAMFORGE_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j2 --target slamforge-playground
export LIBGL_ALWAYS_SOFTWARE=1
bench() { xvfb-run -a -s "-screen 0 1280x720x24" "$build/bin/slamforge-playground" --size 1280x720 --bench "${1:-600}" "${@:2}"; }

echo "An empty console:"
bench "${1:-600}"
seq -f 'console line%.0f' 1 1000000 >"$build/million-lines.sfs"
echo "After a million console lines:"
bench "${1:-600}" --script "$build/million-lines.sfs"
