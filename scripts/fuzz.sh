#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, address and undefined-behaviour
# sanitizers; in the sanitized suite's build, build/asan) and runs each for a bounded
# time from its seed corpus in fuzz/corpus/, two at a time (one a core). Any finding
# fails the run; the input that made it is kept under build/fuzz/findings/ and can be
# replayed with `build/asan/bin/<target>_fuzzer FILE`.
#
# Seconds per target: SLAMFORGE_FUZZ_SECONDS, else 60 under CI and 20 elsewhere.
# A long run:   SLAMFORGE_FUZZ_SECONDS=3600 bash scripts/fuzz.sh
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh

slamforge_require "${SLAMFORGE_BUILD_PACKAGES[@]}" "${SLAMFORGE_SANITIZER_PACKAGES[@]}" "${SLAMFORGE_FUZZ_PACKAGES[@]}"

seconds=${SLAMFORGE_FUZZ_SECONDS:-$([ -n "${CI:-}" ] && echo 60 || echo 20)}
targets=(console pinch scene script world)

[ -f "$SLAMFORGE_SANITIZED_BUILD/CMakeCache.txt" ] || slamforge_configure_sanitized
cmake --build "$SLAMFORGE_SANITIZED_BUILD" -j2 --target "${targets[@]/%/_fuzzer}"

export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
# Longer inputs than these only repeat what shorter ones show: the hit path reads 65
# bytes, a scene at most 8 texts of 15 bytes; the world's play of a second and a half takes
# what its events say, a few hundred bytes at the most.
declare -A max_len=([pinch]=65 [scene]=400 [script]=1024 [world]=512)

# start TARGET SECONDS RUN: one fuzzing run in the background, logged as build/fuzz/RUN.log.
start() {
    local target=$1 run_seconds=$2 run=$3
    # New inputs go to the first folder, under build/; the seeds are only read.
    mkdir -p "build/fuzz/corpus/$target" "build/fuzz/findings/$target"
    local limits=()
    [ -n "${max_len[$target]:-}" ] && limits=(-max_len="${max_len[$target]}")
    "$SLAMFORGE_SANITIZED_BUILD/bin/${target}_fuzzer" -max_total_time="$run_seconds" -timeout=10 -print_final_stats=1 \
        "${limits[@]}" -artifact_prefix="build/fuzz/findings/$target/" "build/fuzz/corpus/$target" "fuzz/corpus/$target" \
        >"build/fuzz/$run.log" 2>&1 &
    pids[$run]=$!
}

# report TARGET RUN
report() {
    local target=$1 run=$2
    if wait "${pids[$run]}"; then
        echo "fuzz $run: $(grep -a -m1 -o 'Done [0-9]* runs in [0-9]* second(s)' "build/fuzz/$run.log"), no finding"
    else
        failed=1
        echo "fuzz $run: FINDING (log build/fuzz/$run.log, input in build/fuzz/findings/$target/, replay: $SLAMFORGE_SANITIZED_BUILD/bin/${target}_fuzzer FILE)"
        tail -n 40 "build/fuzz/$run.log"
    fi
}

# Two at a time, one a core. A target left alone in the last round runs twice side by
# side on its one corpus (each run takes in the other's new inputs as they come), each
# for half its time: the same processor time, half the wait.
declare -A pids
failed=0
for ((i = 0; i < ${#targets[@]}; i += 2)); do
    pair=("${targets[@]:i:2}")
    if [ ${#pair[@]} -eq 2 ]; then
        for target in "${pair[@]}"; do start "$target" "$seconds" "$target"; done
        for target in "${pair[@]}"; do report "$target" "$target"; done
    else
        target=${pair[0]}
        half=$(((seconds + 1) / 2))
        start "$target" "$half" "$target-1"
        start "$target" "$half" "$target-2"
        report "$target" "$target-1"
        report "$target" "$target-2"
    fi
done
exit $failed
