#!/bin/sh
# usage: sh scripts/build.sh
#            the test build in build/: updater_test.exe, which trusts the tests'
#            throw-away publisher, the tests and the demonstration, and the Wine prefix
#        sh scripts/build.sh --publisher "NAME" [-DUPDATER_...=VALUE ...]
#            the release build in build-release/: updater.exe alone, trusting the
#            publisher NAME (UTF-8, exactly as its certificate names it, every
#            character kept); further arguments set the other settings
# BUILD_SH_CONFIGURE_ONLY_IN=DIR (for the script's own test): the release build
# is configured in DIR, and nothing is built.
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
TOOLCHAIN="$ROOT/cmake/mingw-i686.cmake"

if [ "${1:-}" = "--publisher" ]; then
    [ $# -ge 2 ] && [ -n "$2" ] || { echo "build.sh: --publisher needs the publisher's name" >&2; exit 2; }
    PUBLISHER=$2
    shift 2
    # To UTF-32: glibc reads UTF-8 up to six bytes long and above U+10FFFF, and
    # only a conversion to UTF-32 refuses what Windows would not convert.
    printf '%s' "$PUBLISHER" | iconv -f UTF-8 -t UTF-32LE >/dev/null 2>&1 \
        || { echo "build.sh: the publisher's name is not UTF-8 text" >&2; exit 2; }
    for argument in "$@"; do
        case $argument in
        --publisher* | *UPDATER_EXPECTED_PUBLISHER*)
            echo "build.sh: the publisher is given once, by --publisher; refused: $argument" >&2
            exit 2
            ;;
        esac
    done
    RELEASE=${BUILD_SH_CONFIGURE_ONLY_IN:-$ROOT/build-release}
    # A build that fails leaves no program of an earlier publisher looking current.
    rm -f "$RELEASE/bin/updater.exe"
    sh "$ROOT/scripts/setup.sh" >/dev/null
    # The name reaches CMake as a file's bytes: a -D value would lose trailing
    # blanks, and CMake would split it at ";".
    mkdir -p "$RELEASE"
    printf '%s' "$PUBLISHER" >"$RELEASE/expected-publisher"
    cmake -S "$ROOT" -B "$RELEASE" -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DCMAKE_BUILD_TYPE=Release \
        -DBUILD_TESTING=OFF "$@" \
        -DUPDATER_EXPECTED_PUBLISHER= -DUPDATER_EXPECTED_PUBLISHER_FILE="$RELEASE/expected-publisher" >/dev/null
    [ -z "${BUILD_SH_CONFIGURE_ONLY_IN:-}" ] || exit 0
    cmake --build "$RELEASE" --target updater -j"$(nproc)"
    echo "release build: $RELEASE/bin/updater.exe"
    exit 0
fi
[ $# -eq 0 ] || { echo "usage: build.sh [--publisher NAME [CMAKE_ARGS...]]" >&2; exit 2; }

. "$ROOT/scripts/wine-env.sh"
# The release program of this tree trusts no publisher; only updater_test.exe
# trusts the test certificates. The fixture scripts run on Debian's Python,
# whose packages setup.sh installs, not on whichever python3 comes first in PATH.
cmake -S "$ROOT" -B "$BUILD" -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_TESTING=ON -DUPDATER_EXPECTED_PUBLISHER= -DUPDATER_EXPECTED_PUBLISHER_FILE= \
    -DPython3_EXECUTABLE=/usr/bin/python3 >/dev/null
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
