#!/usr/bin/env bash
# Builds the benchmarks in Release and runs them: time per call of the hit callback on
# each path, of a frame and of a console setter, heap allocations per call, and the
# boosted hit against its floor; the figures are then set against their targets.
# Extra arguments go to Google Benchmark, e.g. --benchmark_filter=Hit.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh

slamforge_require "${SLAMFORGE_BUILD_PACKAGES[@]}" "${SLAMFORGE_BENCH_PACKAGES[@]}"

cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DSLAMFORGE_BUILD_BENCHMARKS=ON \
    -DSLAMFORGE_BUILD_TESTS=OFF -DSLAMFORGE_BUILD_TOOLS=OFF
cmake --build build/bench -j2 --target slamforge_bench
# Five repetitions each, interleaved in random order so that a change in load falls
# on a benchmark and its floor alike; the medians are shown and compared.
build/bench/bin/slamforge_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
    --benchmark_enable_random_interleaving=true "$@"
