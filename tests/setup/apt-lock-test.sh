#!/usr/bin/env bash
# While another package manager holds apt's locks, installing a missing package waits,
# says so on standard error, and then succeeds. Installs and removes the small package
# `hello`; needs root and Debian's archive.
set -euo pipefail
cd "$(dirname "$0")/../.."
package=hello
hold_seconds=6

if [ "$(id -u)" -ne 0 ]; then
    echo "apt lock test: skipped (it installs a package, and this is not root)"
    exit 0
fi
if dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    echo "apt lock test: skipped ($package is installed already, and the test removes what it installs)"
    exit 0
fi
source scripts/setup.sh

work=$(mktemp -d)
holder=
cleanup() {
    [ -n "$holder" ] && kill "$holder" 2>/dev/null || true
    apt-get purge -y -qq "$package" >/dev/null 2>&1 || true
    rm -rf "$work"
}
trap cleanup EXIT

perl tests/setup/hold-apt-lock.pl "$hold_seconds" /var/lib/apt/lists/lock /var/lib/dpkg/lock-frontend >"$work/held" &
holder=$!
for _ in $(seq 50); do grep -q held "$work/held" && break; sleep 0.1; done
grep -q held "$work/held" || { echo "apt lock test: FAILED (the locks could not be taken)"; exit 1; }

started=$SECONDS
status=0
slamforge_require "$package" >"$work/out" 2>"$work/err" || status=$?
waited=$((SECONDS - started))

fail() { echo "apt lock test: FAILED ($1)"; sed 's/^/  /' "$work/err"; exit 1; }
[ "$status" -eq 0 ] || fail "the install ended with status $status"
grep -q "^Waiting for another package manager (process $holder)" "$work/err" || fail "it did not say that it waits"
[ "$waited" -ge $((hold_seconds - 2)) ] || fail "it finished after ${waited} s, before the lock was let go"
dpkg-query -W -f='${Status}' "$package" | grep -q "install ok installed" || fail "$package is not installed"
echo "apt lock test: passed (waited ${waited} s for the lock, then installed $package)"
