#!/usr/bin/env bash
# Exit statuses and one-line errors of pimconv: 0 all converted, 1 some item
# not converted, 2 usage errors and unreadable inputs.
set -u
PIMCONV=$1
ROOT=$2
. "$ROOT/tests/cli/lib/common.bash"

echo '{"text": "hello"}' >"$TMP/memo.json"
echo '{"text": 5}' >"$TMP/badtype.json"
echo '{"text": "a",' >"$TMP/bad.json"

expect 0 "" -- export --type memo --config "$CFG" --model Demo-F4 "$TMP/memo.json"
grep -qx hello "$TMP/out" || { echo "FAIL: memo text not written"; fail=1; }
expect 2 "no/such.json: cannot read" -- export --type memo --config "$CFG" --model Demo-F4 "$TMP/no/such.json"
expect 2 "bad.json: line 2, column 1: not valid JSON" -- export --type memo --config "$CFG" --model Demo-F4 "$TMP/bad.json"
expect 2 "badtype.json: /text: expected a string" -- export --type memo --config "$CFG" --model Demo-F4 "$TMP/badtype.json"
expect 2 "--family: unknown family \"PHONE_FAMILY_7\"" -- export --type memo --config "$CFG" --family PHONE_FAMILY_7 --model X "$TMP/memo.json"
expect 2 "--model: \"Nope\" is not in the configuration" -- export --type memo --config "$CFG" --model Nope "$TMP/memo.json"
expect 2 "--type: expected contact, event, task or memo" -- export --type note --config "$CFG" --model Demo-F4 "$TMP/memo.json"
expect 2 "cannot read" -- export --type memo --config "$TMP/missing-config.json" --model Demo-F4 "$TMP/memo.json"
expect 2 "--tz: unknown time zone" -- export --type memo --config "$CFG" --model Demo-F4 --tz Mars/Base "$TMP/memo.json"
expect 2 "" -- export --config "$CFG"
printf 'a memo\n' >"$TMP/memo.txt"
expect 0 "" -- import --type memo --family PHONE_FAMILY_2 --model X "$TMP/memo.txt"
grep -q '"text": "a memo\\n"' "$TMP/out" || { echo "FAIL: memo import"; cat "$TMP/out"; fail=1; }
# A DevInf without the content type the items need: one clear line, status 2.
printf '<DevInf><VerDTD>1.1</VerDTD><CTCap><CTType>text/x-vcard</CTType><PropName>N</PropName></CTCap></DevInf>' >"$TMP/vcard-only.xml"
echo '{"subject": "s"}' >"$TMP/event.json"
expect 2 "vcard-only.xml: no <CTCap> for text/x-vcalendar" -- export --type event --family PHONE_FAMILY_4 --model X --devinf "$TMP/vcard-only.xml" "$TMP/event.json"
exit $fail
