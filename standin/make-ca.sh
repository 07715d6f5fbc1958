#!/usr/bin/env bash
# Creates the stand-in's test certificate authority and its server certificate (localhost, the
# messaging SDK's two hosts, 127.0.0.1, ::1) in the given folder. Run at build time; the keys never
# leave the build folder.
set -euo pipefail

dir=${1:?usage: make-ca.sh <output-dir>}
mkdir -p "$dir"
chmod 700 "$dir"
cd "$dir"

# The messaging SDK's two hosts are mapped to the stand-in by the test browser.
SAN="DNS:localhost,DNS:firebaseinstallations.googleapis.com,DNS:fcmregistrations.googleapis.com,IP:127.0.0.1,IP:::1"

if [[ -s ca.pem && -s ca-key.pem && -s server.pem && -s server-key.pem ]] &&
  openssl x509 -checkend 86400 -noout -in server.pem >/dev/null 2>&1 &&
  openssl x509 -noout -ext subjectAltName -in server.pem 2>/dev/null | grep -q fcmregistrations; then
  exit 0
fi

umask 077
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

openssl ecparam -name prime256v1 -genkey -noout -out "$tmp/ca-key.pem"
openssl req -x509 -new -key "$tmp/ca-key.pem" -sha256 -days 825 -subj "/O=Zuvo Terminal tests/CN=Zuvo Stand-in Test CA" \
  -addext "basicConstraints=critical,CA:TRUE,pathlen:0" \
  -addext "keyUsage=critical,keyCertSign,cRLSign" \
  -addext "subjectKeyIdentifier=hash" \
  -out "$tmp/ca.pem"

openssl ecparam -name prime256v1 -genkey -noout -out "$tmp/server-key.pem"
openssl req -new -key "$tmp/server-key.pem" -subj "/O=Zuvo Terminal tests/CN=localhost" -out "$tmp/server.csr"
cat >"$tmp/server.ext" <<EXT
basicConstraints=critical,CA:FALSE
keyUsage=critical,digitalSignature
extendedKeyUsage=serverAuth
subjectAltName=$SAN
authorityKeyIdentifier=keyid
subjectKeyIdentifier=hash
EXT
openssl x509 -req -in "$tmp/server.csr" -CA "$tmp/ca.pem" -CAkey "$tmp/ca-key.pem" -CAcreateserial \
  -CAserial "$tmp/ca.srl" -days 365 -sha256 -extfile "$tmp/server.ext" -out "$tmp/server.pem" 2>/dev/null

# The server key's SPKI hash, for clients that pin it.
openssl x509 -in "$tmp/server.pem" -pubkey -noout | openssl pkey -pubin -outform der |
  openssl dgst -sha256 -binary | openssl base64 -A >"$tmp/server-spki.txt"

chmod 600 "$tmp"/*-key.pem
chmod 644 "$tmp/ca.pem" "$tmp/server.pem" "$tmp/server-spki.txt"
mv "$tmp/ca-key.pem" "$tmp/server-key.pem" .
mv "$tmp/ca.pem" "$tmp/server.pem" "$tmp/server-spki.txt" .
echo "stand-in CA written to $dir"
