#!/usr/bin/env bash
# The Windows stage of the test command: cross-builds SlamforgePlugin.dll and
# slamforge-host.exe with MinGW-w64, checks the DLL's export and import tables, and
# runs the Windows tests under wine64, headless: the version resource, the DLL loaded
# and driven by the stand-in host, and slamforge-host.exe on every example, its output
# compared with the Linux suite's transcripts, and the world's tests and trace (the trace
# compared byte for byte with the Linux build's, tests/world/world_trace.expected); then
# slamforge-playground.exe on an X server without a screen, beside the Linux playground.
# Installs what is missing on Debian first.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh

slamforge_require "${SLAMFORGE_BUILD_PACKAGES[@]}" "${SLAMFORGE_WINDOWS_PACKAGES[@]}"

slamforge_build_windows

# The Windows programs run headless, with the build's wine settings (slamforge_wine_settings);
# the wine prefix was made with the build. One persistent wine server and wine's background
# services serve every test program of the run; they start here, detached from ctest's
# output pipes (which they would otherwise hold open until they exit), and are stopped at
# the end.
slamforge_wine_settings
unset DISPLAY WAYLAND_DISPLAY
"$wineserver" --persistent
trap '"$wineserver" --kill || true' EXIT
"$wine" wineboot </dev/null >/dev/null 2>&1

# Twice while a sanitized build loaded the machine, one test program of the ~200 failed
# at once with no output at all, not even the test program's first line; each passed when
# run again.
# A test that fails gets one more run, alone, and fails the stage only if it fails again.
if ! ctest --preset windows-mingw -j 2; then
    echo "Running the failed Windows tests once more, one at a time"
    ctest --preset windows-mingw --rerun-failed
fi

# The Windows playground under wine on an X server without a screen, beside the Linux
# playground of the Debug build on the same script.
if [ -x build/test/bin/slamforge-playground ] && [ -f build/windows/bin/slamforge-playground.exe ]; then
    slamforge_require "${SLAMFORGE_PLAYGROUND_PACKAGES[@]}" unzip
    export SLAMFORGE_WINE=$wine SLAMFORGE_WINESERVER=$wineserver
    bash tests/windows/playground_under_wine.sh build/test build/windows
    # The zip a Windows player unpacks, tried from an empty folder.
    bash tests/windows/zip_under_wine.sh build/windows
else
    echo "note: no Linux playground in build/test (scripts/test.sh builds it): the Windows playground is not compared"
fi
