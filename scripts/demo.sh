#!/usr/bin/env bash
# Installs what is missing, builds the module and the stand-in host, and plays out the
# pinch example. It tells the story on standard output: the console lines, each touch
# with what became of it and the ball's speed before and after, how long the banner
# showed, and where the pictures are. Every frame and the settings page are written as
# PNG pictures into build/demo/frames, the played-out pinch as an animated GIF beside
# them, and the full output, line by line as documented, into transcript.txt there.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh

slamforge_require "${SLAMFORGE_BUILD_PACKAGES[@]}"
cmake -S . -B build/demo -G Ninja -DCMAKE_BUILD_TYPE=Release -DSLAMFORGE_BUILD_TESTS=OFF
cmake --build build/demo --target slamforge-host
frames=$PWD/build/demo/frames
rm -rf "$frames"  # no pictures left over from an earlier run
build/demo/bin/slamforge-host --frames "$frames" --gif "$frames/pinch.gif" --story "$frames/transcript.txt" \
    examples/pinch.sfs
