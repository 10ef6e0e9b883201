#!/usr/bin/env bash
# Fetches Debian's source package of Dear ImGui at one exact version and unpacks it,
# patched, into a directory of its own. apt works from a private list of source
# entries and private state and cache directories, so the machine's own apt
# configuration is neither read for sources nor changed; apt checks the archive's
# signature and every file's hash as usual.
#
#   fetch-debian-imgui.sh VERSION WORK_DIR
#
# Prints the unpacked source tree's path on the last line of its output. A second
# run with the same version and directory reuses what the first one unpacked.
set -euo pipefail

if [ $# -ne 2 ]; then
    echo "usage: $0 VERSION WORK_DIR" >&2
    exit 2
fi
version=$1
work=$2

# The version goes into apt's command line as one argument; still, allow only the
# characters a Debian version is made of.
if ! [[ $version =~ ^[0-9][A-Za-z0-9.+~:-]*$ ]]; then
    echo "fetch-debian-imgui: not a Debian version: $version" >&2
    exit 2
fi

archive_uri=http://deb.debian.org/debian
suite=bookworm
keyring=/usr/share/keyrings/debian-archive-keyring.gpg

mkdir -p "$work"
work=$(cd "$work" && pwd)
upstream=${version#*:}
upstream=${upstream%-*}
tree=$work/imgui-$upstream
stamp=$work/unpacked-$version

if [ -f "$stamp" ] && [ -f "$tree/imgui.cpp" ]; then
    echo "$tree"
    exit 0
fi

command -v dpkg-source >/dev/null || { echo "fetch-debian-imgui: dpkg-source missing (package dpkg-dev)" >&2; exit 1; }
[ -r "$keyring" ] || { echo "fetch-debian-imgui: keyring $keyring missing (package debian-archive-keyring)" >&2; exit 1; }

apt_dir=$work/apt
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/sources.list.d"
cat >"$apt_dir/imgui.sources" <<SOURCES
Types: deb-src
URIs: $archive_uri
Suites: $suite
Components: main
Signed-By: $keyring
SOURCES

apt_options=(
    -o "Dir::Etc::SourceList=$apt_dir/imgui.sources"
    -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
    -o "Dir::State::Lists=$apt_dir/lists"
    -o "Dir::Cache=$apt_dir/cache"
)

apt-get "${apt_options[@]}" -q update
rm -rf "$tree" "$work/download"
mkdir -p "$work/download"
# apt downloads as its unprivileged user when it runs as root; let it write there.
if [ "$(id -u)" -eq 0 ] && id _apt >/dev/null 2>&1; then chown _apt "$work/download"; fi
(cd "$work/download" && apt-get "${apt_options[@]}" -q source "imgui=$version")
mv "$work/download/imgui-$upstream" "$tree"
rm -rf "$work/download"
[ -f "$tree/imgui.cpp" ] || { echo "fetch-debian-imgui: no imgui.cpp in the unpacked source" >&2; exit 1; }
touch "$stamp"
echo "$tree"
