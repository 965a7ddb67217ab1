#!/bin/sh
# Installs what the build and the tests need on Debian 12, and fetches the
# Debian source packages of JsonCpp and minizip into .cache/src.
# Quick and idempotent when everything is there already; works as root or via sudo.
set -eu

ROOT=$(cd "$(dirname "$0")/.." && pwd)
CACHE="$ROOT/.cache"
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"

PACKAGES="wine wine32:i386 xvfb g++-mingw-w64-i686-posix binutils-mingw-w64-i686 \
libz-mingw-w64-dev libboost-dev cmake osslsigncode fonts-wqy-microhei x11-apps \
imagemagick dpkg-dev python3 python3-cryptography locales xauth openssl googletest"

missing_packages() {
    for p in $PACKAGES; do
        dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q '^install ok installed$' || echo "$p"
    done
}

if ! dpkg --print-foreign-architectures | grep -qx i386; then
    $SUDO dpkg --add-architecture i386
    NEED_UPDATE=1
fi

# deb-src entry for apt-get source
if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ && ! grep -qs '^deb-src' /etc/apt/sources.list; then
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
        sed 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources \
            | $SUDO tee /etc/apt/sources.list.d/debian-src.sources >/dev/null
    else
        grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' \
            | $SUDO tee /etc/apt/sources.list.d/debian-src.list >/dev/null
    fi
    NEED_UPDATE=1
fi

MISSING=$(missing_packages)
if [ -n "${NEED_UPDATE:-}" ] || [ -n "$MISSING" ] || [ ! -d "$CACHE/src/jsoncpp" ] || [ ! -d "$CACHE/src/minizip" ]; then
    $SUDO apt-get update -qq
fi
if [ -n "$MISSING" ]; then
    $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $MISSING
fi

fetch_source() { # package, folder name, dsc glob
    [ -d "$CACHE/src/$2" ] && return 0
    mkdir -p "$CACHE/download/$2"
    (cd "$CACHE/download/$2" && apt-get source --download-only "$1" >/dev/null \
        && rm -rf "$CACHE/src/$2.tmp" \
        && dpkg-source -x $3 "$CACHE/src/$2.tmp" >/dev/null 2>&1)
    mv "$CACHE/src/$2.tmp" "$CACHE/src/$2"
}
mkdir -p "$CACHE/src"
fetch_source libjsoncpp jsoncpp 'libjsoncpp_*.dsc'
fetch_source minizip minizip 'minizip_*.dsc'

# A zh_CN locale of our own, so that Wine takes code page 936 even where glibc has only C locales.
if [ ! -d "$CACHE/locale/zh_CN.UTF-8" ]; then
    mkdir -p "$CACHE/locale"
    localedef -i zh_CN -f UTF-8 "$CACHE/locale/zh_CN.UTF-8" || true
fi
echo "setup: ready"
