#!/usr/bin/env bash
# Hostile inputs of pimconv. Phone texts with bytes that are not UTF-8 (a
# charset the phone did not declare): import still prints JSON, each such
# byte read as Windows-1252, instead of stopping on the record's text. Record JSON
# with a number beyond the double range: a one-line error, status 2.
set -u
PIMCONV=$1
ROOT=$2
. "$ROOT/tests/cli/lib/common.bash"

printf 'BEGIN:VCARD\r\nVERSION:2.1\r\nN:D\x80o;J\r\nTEL;CELL:1\r\nEND:VCARD\r\n' >"$TMP/bytes.vcf"
expect 0 "" -- import --type contact --config "$CFG" --family PHONE_FAMILY_2 "$TMP/bytes.vcf"
grep -qF "\"lastName\": \"D$(printf '\xe2\x82\xac')o\"" "$TMP/out" || { echo "FAIL: import lastName"; cat "$TMP/out"; fail=1; }
grep -qF '"mobilePhone": "1"' "$TMP/out" || { echo "FAIL: import mobilePhone"; cat "$TMP/out"; fail=1; }

printf 'BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\nSUMMARY:Caf\xe9\r\nDTSTART:20080701T120000\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n' >"$TMP/bytes.vcs"
expect 0 "" -- import --type event --config "$CFG" --family PHONE_FAMILY_2 "$TMP/bytes.vcs"
grep -qF "\"subject\": \"Caf$(printf '\xc3\xa9')\"" "$TMP/out" || { echo "FAIL: event subject"; cat "$TMP/out"; fail=1; }

echo '{"text": "a", "store1": 1e400}' >"$TMP/huge.json"
expect 2 "huge.json: not valid JSON: number overflow parsing '1e400'" -- export --type memo --config "$CFG" --family PHONE_FAMILY_2 --model X "$TMP/huge.json"
exit $fail
