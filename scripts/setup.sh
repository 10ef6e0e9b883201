#!/usr/bin/env bash
# Installs the Debian packages a run needs, when any is missing. Sourced by the
# other scripts; call `slamforge_require PACKAGE...`.
set -euo pipefail

# How long a run waits for another package manager (automatic upgrades after boot, a
# software centre) to let go of apt's locks, in seconds.
SLAMFORGE_APT_WAIT_SECONDS=${SLAMFORGE_APT_WAIT_SECONDS:-600}

# The process that holds an apt or dpkg lock file, or nothing when it is free. apt locks
# with fcntl, which flock(1) does not see; perl (essential on Debian) asks fcntl itself.
slamforge_lock_holder() {
    perl -MFcntl -e 'open(my $f, "<", $ARGV[0]) or exit 0;
        my $l = pack("s s x4 q q l x4", F_WRLCK, 0, 0, 0, 0);
        fcntl($f, F_GETLK, $l) or exit 0;
        my ($type, $pid) = (unpack("s s x4 q q l x4", $l))[0, 4];
        print "$pid\n" if $type != F_UNLCK;' "$1"
}

# Waits until no other process holds apt's list lock or dpkg's lock, saying so once on
# standard error; false when the wait runs out.
slamforge_wait_for_apt() {
    local deadline=$((SECONDS + SLAMFORGE_APT_WAIT_SECONDS)) said=0 lock holder
    while :; do
        holder=
        for lock in /var/lib/apt/lists/lock /var/lib/dpkg/lock-frontend /var/lib/dpkg/lock; do
            holder=$(slamforge_lock_holder "$lock")
            [ -n "$holder" ] && break
        done
        [ -z "$holder" ] && return 0
        if [ "$SECONDS" -ge "$deadline" ]; then
            echo "Another package manager (process $holder) still holds $lock after ${SLAMFORGE_APT_WAIT_SECONDS} s." >&2
            return 1
        fi
        if [ "$said" -eq 0 ]; then
            echo "Waiting for another package manager (process $holder) to let go of $lock (up to ${SLAMFORGE_APT_WAIT_SECONDS} s)..." >&2
            said=1
        fi
        sleep 2
    done
}

slamforge_require() {
    local missing=()
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    # apt-get update has no lock timeout of its own: wait first, and again when another
    # package manager takes the lock in between.
    local deadline=$((SECONDS + SLAMFORGE_APT_WAIT_SECONDS)) output
    while :; do
        slamforge_wait_for_apt || return 1
        if output=$(LC_ALL=C "${sudo[@]}" apt-get update 2>&1); then
            printf '%s\n' "$output"
            break
        fi
        if ! grep -q "Could not get lock" <<<"$output" || [ "$SECONDS" -ge "$deadline" ]; then
            printf '%s\n' "$output" >&2
            return 1
        fi
    done
    slamforge_wait_for_apt || return 1
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get -o DPkg::Lock::Timeout="$SLAMFORGE_APT_WAIT_SECONDS" \
        install -y --no-install-recommends "${missing[@]}"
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

# The Debug build the suite, the playground's tests and the memory check run in.
slamforge_configure_debug() {
    cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug
}

# The one clang build with the address and undefined-behaviour sanitizers: the sanitized
# suite runs in it and the fuzz targets are linked in it (coverage on), so that clang
# builds Bullet and Dear ImGui once.
SLAMFORGE_SANITIZED_BUILD=build/asan
slamforge_configure_sanitized() {
    cmake -S . -B "$SLAMFORGE_SANITIZED_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++-14 \
        -DSLAMFORGE_SANITIZE=ON -DSLAMFORGE_BUILD_FUZZERS=ON
}
# Configures it and builds everything in it: the suite's programs and the fuzz targets.
slamforge_build_sanitized() {
    slamforge_configure_sanitized
    cmake --build "$SLAMFORGE_SANITIZED_BUILD" -j2
}

# The Windows build (MinGW-w64, Release, in build/windows): the DLL, both programs and
# the Windows tests; then the wine prefix they run in.
slamforge_build_windows() {
    cmake --preset windows-mingw
    cmake --build --preset windows-mingw
    slamforge_wine_prefix
}

# The wine the Windows tests run under (the same settings as the test commands CMake
# generates): a prefix inside the build directory, no debug output, no .NET or HTML
# engine installers; `wine` and `wineserver` name the programs.
slamforge_wine_settings() {
    export WINEPREFIX=$PWD/build/windows/wine-prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    wine=/usr/lib/wine/wine64
    wineserver=/usr/lib/wine/wineserver64
    [ -x "$wine" ] || wine=$(command -v wine64)
    [ -x "$wineserver" ] || wineserver=$(command -v wineserver)
}

# Creates the wine prefix the first time, without a display (about 12 s here): made with
# the build, in the background of the test command, not in the Windows stage's time.
slamforge_wine_prefix() {
    slamforge_wine_settings
    [ -f "$WINEPREFIX/system.reg" ] && return 0
    echo "Creating the wine prefix $WINEPREFIX"
    if ! (unset DISPLAY WAYLAND_DISPLAY; "$wine" wineboot --init </dev/null >"$WINEPREFIX.log" 2>&1); then
        cat "$WINEPREFIX.log"
        return 1
    fi
    "$wineserver" --wait
}
