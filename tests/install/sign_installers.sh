#!/bin/sh
# Signs the stand-in installer with throw-away code-signing certificates: one
# of the tests' publisher, one of another publisher, one whose name holds CJK
# characters, and two whose names are the tests' and the CJK one followed by
# a NUL and ".evil". The private keys stay in KEYS, away from the programs.
# usage: sign_installers.sh INPUT OUT KEYS TEST_PUBLISHER
# OPENSSL, OSSLSIGNCODE and PYTHON name the tools when they are not on the PATH.
set -eu
OPENSSL=${OPENSSL:-openssl}
OSSLSIGNCODE=${OSSLSIGNCODE:-osslsigncode}
PYTHON=${PYTHON:-python3}
CJK_PUBLISHER="打印服务测试 Publisher 有限公司"
INPUT=$1
OUT=$2
KEYS=$3
mkdir -p "$OUT" "$KEYS"
make_certificate() { # name, common name (UTF-8)
    "$OPENSSL" req -x509 -newkey rsa:2048 -nodes -days 3650 -utf8 -subj "/CN=$2" \
        -addext "extendedKeyUsage=codeSigning" -keyout "$KEYS/$1.key" -out "$KEYS/$1.pem" 2>/dev/null
}
make_certificate expected "$4"
make_certificate other "Some Other Publisher"
make_certificate cjk "$CJK_PUBLISHER"
make_nul_name_certificate() { # name, common name before the NUL (UTF-8)
    "$PYTHON" "$(dirname "$0")/make_nul_name_certificate.py" "$2" "$KEYS/$1.key" "$KEYS/$1.pem"
}
make_nul_name_certificate nul-latin "$4"
make_nul_name_certificate nul-cjk "$CJK_PUBLISHER"
for who in expected other cjk nul-latin nul-cjk; do
    rm -f "$OUT/signed-$who.exe"
    "$OSSLSIGNCODE" sign -certs "$KEYS/$who.pem" -key "$KEYS/$who.key" -h sha256 \
        -in "$INPUT" -out "$OUT/signed-$who.exe" >/dev/null
done
cp "$INPUT" "$OUT/unsigned.exe"
