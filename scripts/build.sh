#!/bin/sh
# Configures and builds the updater and its tests, and makes the Wine prefix once.
# This build trusts installers signed by the tests' throw-away publisher; a
# release build names the real publisher in UPDATER_EXPECTED_PUBLISHER.
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
. "$ROOT/scripts/wine-env.sh"
cmake -S "$ROOT" -B "$BUILD" -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-i686.cmake" \
    -DCMAKE_BUILD_TYPE=Release \
    -DUPDATER_EXPECTED_PUBLISHER="Print Service Test Publisher" >/dev/null
cmake --build "$BUILD" -j"$(nproc)"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    WINEDLLOVERRIDES="mscoree,mshtml=" wineboot -i >/dev/null 2>&1
    wineserver -w
fi
# The dialogs' font "宋体" is drawn with the WenQuanYi font (fonts-wqy-microhei).
if ! grep -qF '"\x5b8b\x4f53"="WenQuanYi Micro Hei"' "$WINEPREFIX/user.reg"; then
    wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v '宋体' /t REG_SZ /d 'WenQuanYi Micro Hei' /f \
        </dev/null >/dev/null 2>&1
    wineserver -w
fi
