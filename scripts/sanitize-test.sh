#!/usr/bin/env bash
# The whole test suite once more, built with clang and run under the address and
# undefined-behaviour sanitizers (leaks included). The first report ends the test
# that made it, and the run fails. The same build holds the fuzz targets
# (scripts/fuzz.sh runs them).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh

slamforge_require "${SLAMFORGE_BUILD_PACKAGES[@]}" "${SLAMFORGE_SANITIZER_PACKAGES[@]}" "${SLAMFORGE_FUZZ_PACKAGES[@]}" libgtest-dev libgmock-dev python3

slamforge_build_sanitized

export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:strict_string_checks=1:check_initialization_order=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
ctest --test-dir "$SLAMFORGE_SANITIZED_BUILD" --output-on-failure -j2
