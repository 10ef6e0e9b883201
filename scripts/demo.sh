#!/usr/bin/env bash
# Installs what is missing, builds the module and the stand-in host, and runs the
# pinch example: the boosted ball velocity, the console lines and the banner frame.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh

slamforge_require "${SLAMFORGE_BUILD_PACKAGES[@]}"
cmake -S . -B build/demo -G Ninja -DCMAKE_BUILD_TYPE=Release -DSLAMFORGE_BUILD_TESTS=OFF
cmake --build build/demo --target slamforge-host
build/demo/bin/slamforge-host examples/pinch.sfs
