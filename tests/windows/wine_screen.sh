# What the Windows playground's checks under wine share (sourced): the wine programs, from
# the caller's settings (scripts/windows-test.sh) or their Debian places, on_display and
# on_screen.
wine=${SLAMFORGE_WINE:-/usr/lib/wine/wine64}
wineserver=${SLAMFORGE_WINESERVER:-/usr/lib/wine/wineserver64}
[ -x "$wineserver" ] || wineserver=$(command -v wineserver)

# on_display COMMAND ARGUMENT...: runs a command on an X server without a screen, for the
# Windows programs it starts under wine. Under a wine server started without a display
# (the Windows stage's persistent one) the window came out narrower than asked, or not at
# all: each run gets a server of its own, ended with its X server.
on_display() {
    "$wineserver" --kill 2>/dev/null || true
    "$wineserver" --wait 2>/dev/null || true
    xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '"$@"; status=$?; "$0" --wait; exit $status' "$wineserver" "$@"
}

# on_screen PROGRAM ARGUMENT...: a Windows program run under wine on such a server.
on_screen() { on_display "$wine" "$@"; }
