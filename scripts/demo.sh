#!/usr/bin/env bash
# Installs what is missing, builds the module and the stand-in host, and runs the
# host with the plugin loaded.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh

slamforge_require "${SLAMFORGE_BUILD_PACKAGES[@]}"
cmake -S . -B build/demo -G Ninja -DCMAKE_BUILD_TYPE=Release -DSLAMFORGE_BUILD_TESTS=OFF
cmake --build build/demo
printf 'sf_help\nsf_setspeed 150\nsf_toggle\n' | build/demo/bin/slamforge-host
