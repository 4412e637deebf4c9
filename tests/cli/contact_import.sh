#!/usr/bin/env bash
# pimconv import --type contact on a phone backup of three vCards whose
# middle one has an empty parameter: all three come out as records, the
# middle one's number read as an untyped (voice) number, and the status is 0.
set -u
PIMCONV=$1
ROOT=$2
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
fail=0
cd "$ROOT" || exit 1

FIX=tests/fixtures/contact/reader
"$PIMCONV" import --type contact --config config/example.json --model Sample-Department \
  "$FIX/backup-broken-middle.vcf" >"$TMP/out" 2>"$TMP/err"
status=$?
# The empty parameter of the middle card ("TEL;:") is skipped: every card
# converts, and the number is the middle card's primary phone.
[ "$status" = 0 ] || { echo "FAIL: status $status (want 0)"; cat "$TMP/err"; fail=1; }
[ ! -s "$TMP/err" ] || { echo "FAIL: error output"; cat "$TMP/err"; fail=1; }
diff -u "$FIX/backup-broken-middle.json" "$TMP/out" || { echo "FAIL: records"; fail=1; }
exit $fail
