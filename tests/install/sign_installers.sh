#!/bin/sh
# Signs the stand-in installer with two throw-away code-signing certificates:
# one of the expected test publisher and one of another publisher.
set -eu
INPUT=$1
OUT=$2
mkdir -p "$OUT"
make_certificate() { # name, common name
    openssl req -x509 -newkey rsa:2048 -nodes -days 3650 -subj "/CN=$2" \
        -addext "extendedKeyUsage=codeSigning" -keyout "$OUT/$1.key" -out "$OUT/$1.pem" 2>/dev/null
}
make_certificate expected "Print Service Test Publisher"
make_certificate other "Some Other Publisher"
for who in expected other; do
    rm -f "$OUT/signed-$who.exe"
    osslsigncode sign -certs "$OUT/$who.pem" -key "$OUT/$who.key" -h sha256 \
        -in "$INPUT" -out "$OUT/signed-$who.exe" >/dev/null
done
cp "$INPUT" "$OUT/unsigned.exe"
