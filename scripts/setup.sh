#!/usr/bin/env bash
# Installs the Debian packages a run needs, when any is missing. Sourced by the
# other scripts; call `slamforge_require PACKAGE...`.
set -euo pipefail

slamforge_require() {
    local missing=()
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" apt-get update
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
}

# What every build needs; apt's source support (dpkg-source, the archive keyring)
# fetches Debian's Bullet sources for the world (cmake/bullet.cmake).
SLAMFORGE_BUILD_PACKAGES=(cmake ninja-build g++ pkg-config libimgui-dev libstb-dev libgif-dev libedit-dev fonts-dejavu-core libglfw3-dev libgl-dev libopengl-dev dpkg-dev debian-archive-keyring)

# The Windows stage: the MinGW-w64 cross compiler (posix threads), wine to run the
# tests, GoogleTest's sources to build them, and apt's source support (dpkg-source,
# the archive keyring) to fetch Debian's Dear ImGui sources.
SLAMFORGE_WINDOWS_PACKAGES=(g++-mingw-w64-x86-64-posix wine64 googletest dpkg-dev debian-archive-keyring)

# The sanitizer suite and the fuzz targets (clang with its sanitizer and libFuzzer
# runtimes), the benchmarks, and the memory check of the host program.
SLAMFORGE_SANITIZER_PACKAGES=(clang-14 libclang-rt-14-dev)
# The console fuzz target reads hexadecimal numbers with MPFR for its reference.
SLAMFORGE_FUZZ_PACKAGES=(libmpfr-dev)
SLAMFORGE_BENCH_PACKAGES=(libbenchmark-dev)
SLAMFORGE_MEMCHECK_PACKAGES=(valgrind)

# The playground's tests: an X server without a screen, Mesa's software OpenGL, and
# real X input events.
SLAMFORGE_PLAYGROUND_PACKAGES=(xvfb xauth xdotool libgl1-mesa-dri)
