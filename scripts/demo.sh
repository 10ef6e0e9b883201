#!/usr/bin/env bash
# Installs what is missing, builds the module and the stand-in host, and plays out the
# pinch example: the console lines, the ball's velocity after each touch and every
# frame's drawing on standard output, and every frame and the settings page as PNG
# pictures in build/demo/frames, named at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh

slamforge_require "${SLAMFORGE_BUILD_PACKAGES[@]}"
cmake -S . -B build/demo -G Ninja -DCMAKE_BUILD_TYPE=Release -DSLAMFORGE_BUILD_TESTS=OFF
cmake --build build/demo --target slamforge-host
frames=build/demo/frames
rm -rf "$frames"  # no pictures left over from an earlier run
build/demo/bin/slamforge-host --frames "$frames" examples/pinch.sfs
echo "The pictures are in $PWD/$frames (frame-0046.png shows the pinch and the banner, page-0001.png the settings page)."
