#!/usr/bin/env bash
# Makes the archives players unpack, into build/packages:
#   slamforge-VERSION-linux-x86_64.tar.gz    the playground, slamforge-host, the module,
#                                            the examples and a read-me (a Release build
#                                            of its own, build/package)
#   slamforge-VERSION-windows-x86_64.zip     what the Windows build has, when there is one
#                                            (build/windows, scripts/windows-test.sh)
# Installs what is missing on Debian first.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh

slamforge_require "${SLAMFORGE_BUILD_PACKAGES[@]}"

out=$PWD/build/packages
mkdir -p "$out"

# Only what goes into the archive is built: the programs and the module, no tests.
cmake -S . -B build/package -G Ninja -DCMAKE_BUILD_TYPE=Release -DSLAMFORGE_BUILD_TESTS=OFF >/dev/null
cmake --build build/package
(cd build/package && cpack -B "$out")

if [ -f build/windows/CPackConfig.cmake ]; then
    cmake --build build/windows
    (cd build/windows && cpack -B "$out")
else
    echo "note: no Windows build in build/windows (bash scripts/windows-test.sh makes one): no .zip"
fi
rm -rf "$out/_CPack_Packages"
ls -l "$out"
