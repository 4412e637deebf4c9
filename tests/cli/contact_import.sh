#!/usr/bin/env bash
# pimconv import --type contact on a phone backup of three vCards whose
# middle one does not parse: the other two come out as records, the broken
# one is reported with its index, line number and first line, and the status is 1.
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
[ "$status" = 1 ] || { echo "FAIL: status $status (want 1)"; fail=1; }
printf 'pimconv: %s: item 1 (line 9, BEGIN:VCARD): not converted\n' "$FIX/backup-broken-middle.vcf" >"$TMP/err.want"
diff -u "$TMP/err.want" "$TMP/err" || { echo "FAIL: error lines"; fail=1; }
diff -u "$FIX/backup-broken-middle.json" "$TMP/out" || { echo "FAIL: records"; fail=1; }

# The same cards without the broken one: every item converts.
sed '/^BEGIN:VCARD\r$/{N;N;/Broken/{N;N;d}}' "$FIX/backup-broken-middle.vcf" >"$TMP/good.vcf"
"$PIMCONV" import --type contact --config config/example.json --model Sample-Department \
  "$TMP/good.vcf" >"$TMP/out2" 2>"$TMP/err2"
status=$?
[ "$status" = 0 ] || { echo "FAIL: status $status without the broken card (want 0)"; cat "$TMP/err2"; fail=1; }
[ ! -s "$TMP/err2" ] || { echo "FAIL: error output without the broken card"; cat "$TMP/err2"; fail=1; }
diff -u "$FIX/backup-broken-middle.json" "$TMP/out2" || { echo "FAIL: records without the broken card"; fail=1; }
exit $fail
