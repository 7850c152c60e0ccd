#!/usr/bin/env bash
# The road of a signed installer: a throw-away self-signed certificate, an installer and an update
# agent signed with osslsigncode through the project's Sign command, both checked by
# `osslsigncode verify` and `tarvo-pack verify`, the signed installer run under Wine (the engine's
# exit code comes back), then the Wine suites that take the signed installer as an update.
#   signed_installer.sh STUB ENGINE_STANDIN WIN_TESTS
# The signing runs on this machine, so the builder is the native tarvo-pack (TARVO_PACK, default
# build/native/tarvo-pack; it links the same code as tarvo-pack.exe).
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
stub=$1 engine=$2 win_tests=$3
pack=${TARVO_PACK:-$here/build/native/tarvo-pack}
for f in "$pack" "$stub" "$engine" "$win_tests"; do
  [ -f "$f" ] || { echo "signed_installer: $f is missing (make native win)" >&2; exit 1; }
done
for tool in osslsigncode openssl; do
  command -v "$tool" >/dev/null || { echo "signed_installer: $tool is missing (scripts/install-deps.sh)" >&2; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/tarvo-signed.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "signed_installer: FAILED: $*" >&2; exit 1; }

openssl req -x509 -newkey rsa:2048 -nodes -sha256 -days 2 -subj "/CN=Tarvo Test Signer" \
  -keyout "$work/key.pem" -out "$work/cert.pem" >/dev/null 2>&1 || fail "no certificate made"

token=TARVO-SIGNED-1
printf 'Signed release\r\n' >"$work/readme.txt"
cat >"$work/signed.tarvo" <<EOF
[Installer]
Stub = $stub
Output = $work/SignedSetup.exe
Token = $token
Sign = osslsigncode sign -certs "$work/cert.pem" -key "$work/key.pem" -n "Tarvo signed test" -in "%1" -out "%2"
[Engine]
File = $engine
Arguments = /E_exit=7
[Product Files]
File = $work/readme.txt
[Update]
Server = http://127.0.0.1/signed
InfoFile = Signed.info
AgentFile = SignedAgent.exe
EOF

"$pack" build "$work/signed.tarvo" --seed 1 -q || fail "the signed build"
"$pack" agent "$work/signed.tarvo" --seed 1 -q || fail "the signed agent build"
for f in SignedSetup.exe SignedAgent.exe; do
  [ ! -e "$work/$f.part" ] && [ ! -e "$work/$f.part.signed" ] || fail "$f: files of the signing step left"
  osslsigncode verify -CAfile "$work/cert.pem" -in "$work/$f" >"$work/verify.txt" 2>&1 ||
    { cat "$work/verify.txt" >&2; fail "osslsigncode verify $f"; }
  "$pack" verify "$work/$f" >"$work/verify.txt" 2>&1 ||
    { cat "$work/verify.txt" >&2; fail "tarvo-pack verify $f"; }
  echo "signed_installer: $f signed, verified by osslsigncode and tarvo-pack"
done

set +e
bash "$here/scripts/wine-run.sh" "$work/SignedSetup.exe" /hide
rc=$?
set -e
[ "$rc" -eq 7 ] || fail "the signed installer under Wine ended with $rc, not the engine's 7"
echo "signed_installer: the signed installer ran under Wine; the engine's exit code 7 came back"

export WINEPREFIX=${TARVO_WINEPREFIX:-$here/build/wineprefix} WINEARCH=win32 WINEDEBUG=-all
TARVO_SIGNED_RELEASE=$(winepath -w "$work/SignedSetup.exe")
export TARVO_SIGNED_RELEASE TARVO_SIGNED_TOKEN=$token
bash "$here/scripts/wine-run.sh" "$win_tests" --gtest_brief=1 --gtest_filter='AgentUpdate.Signed*'
