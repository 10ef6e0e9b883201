#!/usr/bin/env bash
# Installs what is missing, builds everything, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh

slamforge_require "${SLAMFORGE_BUILD_PACKAGES[@]}" "${SLAMFORGE_PLAYGROUND_PACKAGES[@]}" \
    "${SLAMFORGE_WINDOWS_PACKAGES[@]}" "${SLAMFORGE_SANITIZER_PACKAGES[@]}" "${SLAMFORGE_FUZZ_PACKAGES[@]}" \
    "${SLAMFORGE_MEMCHECK_PACKAGES[@]}" libgtest-dev libgmock-dev locales python3

# Installing waits while another package manager holds apt's locks.
bash tests/setup/apt-lock-test.sh

# A locale with a decimal comma, for the test that the console ignores the locale.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
    localedef -i de_DE -f UTF-8 de_DE.UTF-8 || echo "note: could not make the de_DE.UTF-8 locale"
fi

# The Debug build first: its configure fetches the sources every build shares.
slamforge_configure_debug

# The Windows build, then the sanitized one, go on in the background at the lowest
# priority: they take the processor time the stages before theirs leave (the Debug
# build's last steps, the suite's and the playground's waits on the real clock), and
# each stage waits for its own build. Each is a session of its own, so that it ends with
# the run; where the kernel shares the processor between sessions (autogroup), that
# session's share is lowered too, or it would take a half of it whatever its nice.
background() {
    [ -w /proc/self/autogroup ] && echo 19 >/proc/self/autogroup
    source scripts/setup.sh
    "$@"
}
mkdir -p build/logs
setsid nice -n 19 bash -c "$(declare -f background); background slamforge_build_windows" \
    >build/logs/windows-build.log 2>&1 &
windows_build=$!
setsid nice -n 19 bash -c "$(declare -f background); tail --pid=$windows_build -f /dev/null; background slamforge_build_sanitized" \
    >build/logs/sanitized-build.log 2>&1 &
sanitized_build=$!
trap 'kill -- -"$windows_build" -"$sanitized_build" 2>/dev/null || true' EXIT

# stage NAME: says which stage starts, and how long the run has taken so far.
stage() { echo "=== $1 (at $((SECONDS / 60)) min $((SECONDS % 60)) s)"; }

# finish_build PID LOG: waits for a background build; its log, and the run ends, if it failed.
finish_build() {
    if ! wait "$1"; then
        cat "$2"
        echo "FAILED: the build logged in $2"
        exit 1
    fi
}

stage "the Debug build and the suite"
cmake --build build/test
ctest --test-dir build/test --output-on-failure -j 2

# The Linux archive made from that build, unpacked and run as a player would.
stage "the package"
bash tests/packages/package_test.sh build/test

# The playground on an X server without a screen, with real mouse and keyboard events.
stage "the playground"
bash scripts/playground-test.sh

# The host program under valgrind's memcheck.
stage "the memory check"
bash scripts/memcheck.sh

# The Windows DLL: cross build, export check, and the Windows tests under wine.
stage "the Windows stage"
finish_build "$windows_build" build/logs/windows-build.log
bash scripts/windows-test.sh

# The suite again under the address and undefined-behaviour sanitizers, then each fuzz
# target for a bounded time.
stage "the sanitized suite"
finish_build "$sanitized_build" build/logs/sanitized-build.log
bash scripts/sanitize-test.sh
stage "fuzzing"
bash scripts/fuzz.sh
stage "done"
