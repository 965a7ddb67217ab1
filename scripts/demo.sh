#!/bin/sh
# The updater's main job against the project's simulated print service, under Wine.
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
sh "$ROOT/scripts/setup.sh" >/dev/null
sh "$ROOT/scripts/build.sh" >/dev/null
. "$ROOT/scripts/wine-env.sh"
xvfb-run -a sh -c 'wine "$BUILD/bin/sim_print_service_demo.exe"; rc=$?; wineserver -k; exit $rc'
