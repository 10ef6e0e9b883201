#!/usr/bin/env bash
# The Windows zip tried as a player would, under wine: packed from the Windows build,
# unpacked into an empty folder, its programs started from there. Checks what it holds,
# both programs' --version, every example with a transcript in the suite byte for byte,
# the playground on an X server without a screen, played with real input
# (tests/windows/input_session.sh: a pinch, the drive keys, a clip made by the
# slamforge-host.exe beside it), and the font read from beside the programs.
#
#     bash tests/windows/zip_under_wine.sh WINDOWS_BUILD
#
# WINEPREFIX and the other wine settings come from the caller (scripts/windows-test.sh).
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:?usage: zip_under_wine.sh WINDOWS_BUILD}" && pwd)
source "$(dirname "$0")/wine_screen.sh"

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
name=slamforge-$version-windows-x86_64
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

(cd "$build" && cpack -B "$work/packed" >"$work/cpack.log") || { cat "$work/cpack.log"; exit 1; }
mkdir "$work/player"
unzip -q "$work/packed/$name.zip" -d "$work/player"
top=$work/player/$name
[ -d "$top" ] || { echo "FAILED: the zip does not hold one folder $name"; exit 1; }

expected_files=(DejaVu-fonts-licence.txt DejaVuSans-Bold.ttf README.txt SlamforgePlugin.dll slamforge-host.exe
                slamforge-playground.exe)
for example in "$source_dir"/examples/*.sfs; do expected_files+=("examples/$(basename "$example")"); done
diff <(printf '%s\n' "${expected_files[@]}" | sort) <(cd "$top" && find . -type f | sed 's|^\./||' | sort) ||
    fail "the zip's files are not the ones above (<: expected, >: found)"

cd "$top"
for program in slamforge-host slamforge-playground; do
    answer=$("$wine" "$program.exe" --version) || fail "$program.exe --version: status $?"
    [ "$answer" = "$program $version" ] || fail "$program.exe --version says '$answer', not '$program $version'"
done
for expected in "$source_dir"/tests/host_program/expected/*.out; do
    example=$(basename "$expected" .out)
    [ -f "examples/$example.sfs" ] || continue
    "$wine" slamforge-host.exe "examples/$example.sfs" >"$work/$example.out" 2>"$work/$example.err" ||
        fail "examples/$example.sfs: status $? ($(cat "$work/$example.err"))"
    cmp -s "$work/$example.out" "$expected" || fail "examples/$example.sfs: output differs from $expected"
done
on_display bash "$source_dir/tests/windows/input_session.sh" slamforge-playground.exe "$work/session.log" ||
    fail "the playground played with real input (above)"
# The font is the one beside the programs (wine would also find the Linux one): spoilt,
# a picture run names it in its error.
echo "not a font" >DejaVuSans-Bold.ttf
mkdir "$work/frames"
"$wine" slamforge-host.exe --frames "$work/frames" examples/touch.sfs >/dev/null 2>"$work/font.err" &&
    fail "slamforge-host.exe drew pictures with a spoilt font beside it"
grep -q "cannot read the font .*DejaVuSans-Bold.ttf" "$work/font.err" && ! grep -q "/usr/share/fonts" "$work/font.err" ||
    fail "slamforge-host.exe did not read the font beside it: $(cat "$work/font.err")"

if [ "$failures" -ne 0 ]; then
    echo "$failures failures in $name.zip"
    exit 1
fi
echo "$name.zip: ${#expected_files[@]} files; --version, the examples and the playground played with real input under wine"
