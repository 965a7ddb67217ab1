#!/bin/sh
# Set-up, build and every test under Wine with an Xvfb display, in one go.
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
sh "$ROOT/scripts/setup.sh"
sh "$ROOT/scripts/build.sh"
. "$ROOT/scripts/wine-env.sh"
# ctest under xvfb-run stalls when Wine's helpers inherit its pipes: keep one
# persistent wineserver for the whole run, warmed up before the tests.
xvfb-run -a -s "-screen 0 1280x1024x24" sh -c '
    wineserver -p
    wine cmd /c exit </dev/null >/dev/null 2>&1
    ctest --test-dir "$BUILD" --output-on-failure -j"$(nproc)"
    rc=$?
    wineserver -k
    exit $rc'
