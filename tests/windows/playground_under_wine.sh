#!/usr/bin/env bash
# slamforge-playground.exe under wine on an X server without a screen, beside the Linux
# playground on the same script: the same --log lines (the frames' as the set of what they
# drew: their count and order follow the machine's speed) and the same screenshot,
# byte for byte. The script and the screenshot sit in a folder whose name the ANSI code
# page cannot hold (Cyrillic, a blank), as a player's folder may: the Windows program
# must reach them through the wide-character calls. Last, slamforge-host.exe's clip of
# examples/goal.sfs (the program the playground's F6 runs) is the Linux one's bytes.
#
#     bash tests/windows/playground_under_wine.sh LINUX_BUILD WINDOWS_BUILD
#
# WINEPREFIX and the other wine settings come from the caller (scripts/windows-test.sh).
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
linux_bin=${1:?usage: playground_under_wine.sh LINUX_BUILD WINDOWS_BUILD}/bin
windows_bin=${2:?usage: playground_under_wine.sh LINUX_BUILD WINDOWS_BUILD}/bin
linux=$linux_bin/slamforge-playground
windows=$windows_bin/slamforge-playground.exe
source "$(dirname "$0")/wine_screen.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
folder="$work/папка игрока"
mkdir "$folder"
cp "$source_dir/examples/pinch.sfs" "$folder/пинч.sfs"
arguments=(--script "$folder/пинч.sfs" --log --quit-after 0)
screen=(-s "-screen 0 1280x1024x24")

xvfb-run -a "${screen[@]}" "$linux" "${arguments[@]}" --screenshot "$folder/linux.png" >"$work/linux.out" 2>"$work/linux.err" ||
    { echo "FAILED: the Linux playground: status $? ($(cat "$work/linux.err"))"; exit 1; }
on_screen "$windows" "${arguments[@]}" --screenshot "$folder/снимок.png" \
    >"$work/windows.out" 2>"$work/windows.err" ||
    { echo "FAILED: slamforge-playground.exe: status $? ($(cat "$work/windows.err"))"; exit 1; }

failures=0
# The script's and the host's lines in their order; the frames' `draw:` lines as the set
# of what was drawn. How many frames the script spans, where each falls among the script's
# lines and which frames the banner's real-time clock still shows follow the machine's
# speed (under load they did), so the frames' order is left out.
script_lines() { grep -v '^draw: \|^view: ' "$1" || true; }
frame_lines() { grep '^draw: ' "$1" | sort -u || true; }
for stream in script_lines frame_lines; do
    if ! diff <("$stream" "$work/linux.out") <("$stream" "$work/windows.out") >"$work/lines.diff"; then
        echo "FAILED: the --log's ${stream//_/ } differ (<: Linux, >: Windows):"
        head -20 "$work/lines.diff"
        failures=1
    fi
done
grep -q '^touch: changed ' "$work/windows.out" || { echo "FAILED: no pinch in the Windows playground's log"; failures=1; }
cmp -s "$folder/linux.png" "$folder/снимок.png" || { echo "FAILED: the screenshots differ"; failures=1; }
"$linux_bin/slamforge-host" "$source_dir/examples/goal.sfs" --clip "$folder/linux.gif" >/dev/null 2>"$work/linux-clip.err" ||
    { echo "FAILED: the Linux clip: $(cat "$work/linux-clip.err")"; failures=1; }
"$wine" "$windows_bin/slamforge-host.exe" "$source_dir/examples/goal.sfs" --clip "$folder/клип.gif" >/dev/null 2>"$work/windows-clip.err" ||
    { echo "FAILED: slamforge-host.exe --clip: $(cat "$work/windows-clip.err")"; failures=1; }
cmp -s "$folder/linux.gif" "$folder/клип.gif" || { echo "FAILED: the clips differ"; failures=1; }
[ "$failures" -eq 0 ] || exit 1
echo "slamforge-playground.exe under wine: $(wc -l <"$work/windows.out") --log lines, the screenshot and slamforge-host.exe's clip as on Linux"
