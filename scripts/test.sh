#!/usr/bin/env bash
# Installs what is missing, builds everything, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh

slamforge_require "${SLAMFORGE_BUILD_PACKAGES[@]}" libgtest-dev libgmock-dev locales python3

# Installing waits while another package manager holds apt's locks.
bash tests/setup/apt-lock-test.sh

# A locale with a decimal comma, for the test that the console ignores the locale.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
    localedef -i de_DE -f UTF-8 de_DE.UTF-8 || echo "note: could not make the de_DE.UTF-8 locale"
fi

slamforge_configure_debug
cmake --build build/test
ctest --test-dir build/test --output-on-failure -j 2

# The playground on an X server without a screen, with real mouse and keyboard events.
bash scripts/playground-test.sh

# The Windows DLL: cross build, export check, and the Windows tests under wine.
bash scripts/windows-test.sh

# The suite again under the address and undefined-behaviour sanitizers, the host
# program under valgrind's memcheck, and each fuzz target for a bounded time.
bash scripts/sanitize-test.sh
bash scripts/memcheck.sh
bash scripts/fuzz.sh
