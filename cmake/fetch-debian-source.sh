#!/usr/bin/env bash
# Fetches one of Debian's source packages at one exact version and unpacks it,
# patched, into a directory of its own. apt works from a private list of source
# entries and private state and cache directories, so the machine's own apt
# configuration is neither read for sources nor changed; apt checks the archive's
# signature and every file's hash as usual.
#
#   fetch-debian-source.sh PACKAGE VERSION WORK_DIR CHECK_FILE
#
# CHECK_FILE is a path inside the unpacked tree that must exist (e.g. imgui.cpp).
# Prints the unpacked source tree's path on the last line of its output. A second
# run with the same package, version and directory reuses what the first one
# unpacked; runs that share a directory wait for each other (flock).
set -euo pipefail

if [ $# -ne 4 ]; then
    echo "usage: $0 PACKAGE VERSION WORK_DIR CHECK_FILE" >&2
    exit 2
fi
package=$1
version=$2
work=$3
check=$4

# Package and version go into apt's command line as one argument each; still, allow
# only the characters Debian's package names and versions are made of.
if ! [[ $package =~ ^[a-z0-9][a-z0-9.+-]+$ ]]; then
    echo "fetch-debian-source: not a Debian package name: $package" >&2
    exit 2
fi
if ! [[ $version =~ ^[0-9][A-Za-z0-9.+~:-]*$ ]]; then
    echo "fetch-debian-source: not a Debian version: $version" >&2
    exit 2
fi

archive_uri=http://deb.debian.org/debian
suite=bookworm
keyring=/usr/share/keyrings/debian-archive-keyring.gpg

mkdir -p "$work"
work=$(cd "$work" && pwd)
upstream=${version#*:}
upstream=${upstream%-*}
tree=$work/$package-$upstream
stamp=$work/unpacked-$package-$version

# Several build directories may share one work directory and configure at once.
exec 9>"$work/.fetch.lock"
flock 9

if [ -f "$stamp" ] && [ -e "$tree/$check" ]; then
    echo "$tree"
    exit 0
fi

command -v dpkg-source >/dev/null || { echo "fetch-debian-source: dpkg-source missing (package dpkg-dev)" >&2; exit 1; }
[ -r "$keyring" ] || { echo "fetch-debian-source: keyring $keyring missing (package debian-archive-keyring)" >&2; exit 1; }

apt_dir=$work/apt
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/sources.list.d"
cat >"$apt_dir/debian.sources" <<SOURCES
Types: deb-src
URIs: $archive_uri
Suites: $suite
Components: main
Signed-By: $keyring
SOURCES

apt_options=(
    -o "Dir::Etc::SourceList=$apt_dir/debian.sources"
    -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
    -o "Dir::State::Lists=$apt_dir/lists"
    -o "Dir::Cache=$apt_dir/cache"
)

apt-get "${apt_options[@]}" -q update
rm -rf "$tree" "$work/download"
mkdir -p "$work/download"
# apt downloads as its unprivileged user when it runs as root; let it write there.
if [ "$(id -u)" -eq 0 ] && id _apt >/dev/null 2>&1; then chown _apt "$work/download"; fi
(cd "$work/download" && apt-get "${apt_options[@]}" -q source "$package=$version")
mv "$work/download/$package-$upstream" "$tree"
rm -rf "$work/download"
[ -e "$tree/$check" ] || { echo "fetch-debian-source: no $check in the unpacked source" >&2; exit 1; }
touch "$stamp"
echo "$tree"
