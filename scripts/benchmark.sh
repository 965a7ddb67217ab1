#!/bin/sh
# Download and extraction benchmark under the project's Wine prefix (see the
# README). Not part of the tests: it builds its own programs and takes minutes.
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
sh "$ROOT/scripts/setup.sh" >/dev/null
if ! command -v curl >/dev/null; then
    SUDO=""
    [ "$(id -u)" -eq 0 ] || SUDO="sudo"
    $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq curl
fi
sh "$ROOT/scripts/build.sh" >/dev/null
. "$ROOT/scripts/wine-env.sh"
cmake --build "$BUILD" --target benchmarks -j"$(nproc)" >/dev/null
# One persistent wineserver, warmed up, so that no run pays for its start;
# one that is already running (a test run) is used and left running.
started_server=""
if wineserver -p 2>/dev/null; then
    started_server=1
fi
wine cmd /c exit </dev/null >/dev/null 2>&1
rc=0
python3 "$ROOT/benchmarks/run_benchmark.py" "$BUILD" || rc=$?
[ -z "$started_server" ] || wineserver -k
exit $rc
