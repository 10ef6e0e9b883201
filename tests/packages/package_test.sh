#!/usr/bin/env bash
# The Linux archive tried as a player would: unpacked into an empty folder outside the
# build tree, its programs started from there. Checks what it holds, --version, every
# example's output against the suite's transcripts (the played-out pinch against the
# build's own program), that the module is found beside the program wherever it is
# started from, and that the read-me names every library the programs need.
#
#     bash tests/packages/package_test.sh BUILD_DIR [ARCHIVE]
#
# Without ARCHIVE, BUILD_DIR is packed first (CPack, a few seconds: its install tree
# stripped), so that the suite's own Debug build is tried without a build of its own.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:?usage: package_test.sh BUILD_DIR [ARCHIVE]}" && pwd)
archive=${2:-}

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || { echo "no project version in $build/CMakeCache.txt"; exit 1; }
name=slamforge-$version-linux-x86_64

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

if [ -z "$archive" ]; then
    (cd "$build" && cpack -B "$work/packed" >"$work/cpack.log") || { cat "$work/cpack.log"; exit 1; }
    archive=$work/packed/$name.tar.gz
fi
[ -f "$archive" ] || { echo "no archive $archive"; exit 1; }
[ "$(basename "$archive")" = "$name.tar.gz" ] || fail "the archive is named $(basename "$archive"), not $name.tar.gz"

mkdir "$work/player"
tar -xzf "$archive" -C "$work/player"
top=$work/player/$name

# What it holds: one folder, the programs beside the module, the examples, the read-me.
expected_files=(README.txt SlamforgePlugin.so slamforge-host)
[ -x "$build/bin/slamforge-playground" ] && expected_files+=(slamforge-playground)
for example in "$source_dir"/examples/*.sfs; do expected_files+=("examples/$(basename "$example")"); done
diff <(printf '%s\n' "${expected_files[@]}" | sort) <(cd "$work/player" && find . -type f | sed "s|^\./$name/||" | sort) ||
    fail "the archive's files are not the ones above (<: expected, >: found)"
if [ "$(ls "$work/player")" != "$name" ]; then
    fail "the archive does not hold one folder $name"
    exit 1
fi

# --version, one line each, status 0; from a folder of its own, so that nothing is found
# in the working folder by chance.
mkdir "$work/elsewhere"
cd "$work/elsewhere"
for program in slamforge-host slamforge-playground; do
    [ -x "$top/$program" ] || continue
    answer=$("$top/$program" --version) || fail "$program --version: status $?"
    [ "$answer" = "$program $version" ] || fail "$program --version says '$answer', not '$program $version'"
done
# The module beside the program, not in the working folder.
"$top/slamforge-host" "$top/examples/pinch-exact.sfs" >"$work/elsewhere.out" 2>"$work/elsewhere.err" ||
    fail "slamforge-host started from another folder: status $? ($(cat "$work/elsewhere.err"))"
cmp -s "$work/elsewhere.out" "$source_dir/tests/host_program/expected/pinch-exact.out" ||
    fail "slamforge-host started from another folder: output differs from tests/host_program/expected/pinch-exact.out"

# Every example from the unpacked folder, as the read-me says to start it.
cd "$top"
for script in examples/*.sfs; do
    example=$(basename "$script" .sfs)
    expected=$source_dir/tests/host_program/expected/$example.out
    ./slamforge-host "$script" >"$work/$example.out" 2>"$work/$example.err" || fail "$script: status $?"
    [ -s "$work/$example.err" ] && fail "$script: standard error: $(cat "$work/$example.err")"
    if [ -f "$expected" ]; then
        cmp -s "$work/$example.out" "$expected" || fail "$script: output differs from $expected"
    else
        # Played out on the real clock: which frames still show the banner depends on how
        # busy the machine is, so the draw lines are left out of the comparison.
        "$build/bin/slamforge-host" "$source_dir/$script" >"$work/$example.build.out"
        diff <(grep -v '^draw:' "$work/$example.build.out") <(grep -v '^draw:' "$work/$example.out") >"$work/$example.diff" ||
            fail "$script: output differs from the build's (<: build, >: unpacked): $(head -5 "$work/$example.diff")"
        grep -q '^draw: ' "$work/$example.out" || fail "$script: no draw lines"
    fi
done

# The read-me names every library the programs and the module need.
for file in slamforge-host slamforge-playground SlamforgePlugin.so; do
    [ -f "$file" ] || continue
    for library in $(objdump -p "$file" | awk '/NEEDED/ { print $2 }'); do
        grep -qF "$library" README.txt || fail "README.txt does not name $library, which $file needs"
    done
done

if [ "$failures" -ne 0 ]; then
    echo "$failures failures in $(basename "$archive")"
    exit 1
fi
echo "$(basename "$archive"): ${#expected_files[@]} files; --version, the examples and the libraries checked in an empty folder"
