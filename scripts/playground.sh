#!/usr/bin/env bash
# Installs what is missing, builds the module and the playground (Release), and starts
# the playground with the arguments given, e.g.
#
#     bash scripts/playground.sh --script examples/pinch.sfs
#
# On a machine without a desktop session: xvfb-run -a bash scripts/playground.sh ...
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh

slamforge_require "${SLAMFORGE_BUILD_PACKAGES[@]}" libgl1-mesa-dri
cmake -S . -B build/demo -G Ninja -DCMAKE_BUILD_TYPE=Release -DSLAMFORGE_BUILD_TESTS=OFF >/dev/null
cmake --build build/demo --target slamforge-playground
exec build/demo/bin/slamforge-playground "$@"
