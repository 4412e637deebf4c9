#!/usr/bin/env bash
# Records read one at a time: a JSON array, one record, or JSON Lines with
# --jsonl; import --jsonl writes one record per line; errors keep the JSON
# path (or the line of a JSON Lines record) and stop the run with status 2.
set -u
PIMCONV=$1
ROOT=$2
. "$ROOT/tests/cli/lib/common.bash"
PHONE=(--config "$CFG" --model Demo-F4 --tz Europe/Berlin --now 2024-06-01T12:00:00)
E=$ROOT/examples

expect 0 "" -- import --type contact "${PHONE[@]}" "$E/contact.vcf"
cp "$TMP/out" "$TMP/array.json"
expect 0 "" -- import --type contact "${PHONE[@]}" --jsonl "$E/contact.vcf"
cp "$TMP/out" "$TMP/lines.jsonl"
[ "$(wc -l <"$TMP/lines.jsonl")" = 2 ] || { echo "FAIL: two records, two lines"; cat "$TMP/lines.jsonl"; fail=1; }
python3 -c 'import json,sys; a=json.load(open(sys.argv[1])); b=[json.loads(l) for l in open(sys.argv[2])]; sys.exit(a!=b)' \
  "$TMP/array.json" "$TMP/lines.jsonl" || { echo "FAIL: JSON Lines hold the array's records"; fail=1; }
expect 0 "" -- export --type contact "${PHONE[@]}" "$TMP/array.json"
cp "$TMP/out" "$TMP/from-array.vcf"
expect 0 "" -- export --type contact "${PHONE[@]}" --jsonl "$TMP/lines.jsonl"
same "export of JSON Lines as of the array" "$TMP/from-array.vcf" "$TMP/out"
expect 0 "" -- check --type contact --config "$CFG" --to-model Demo-F4 --jsonl "$TMP/lines.jsonl"
grep -q '^2 items: ' "$TMP/out" || { echo "FAIL: check of JSON Lines"; cat "$TMP/out"; fail=1; }

# Errors: the JSON path within the array, the line of JSON Lines, the
# place of a syntax error in the whole file; the items before are written.
printf '[{"text": "one"},\n {"text": 5}]' >"$TMP/badtype.json"
expect 2 "pimconv: $TMP/badtype.json: /1/text: expected a string" -- export --type memo "${PHONE[@]}" "$TMP/badtype.json"
grep -qx one "$TMP/out" || { echo "FAIL: the record before the bad one"; fail=1; }
printf '{"text": "one"}\n\n{"text": 5}\n' >"$TMP/badtype.jsonl"
expect 2 "pimconv: $TMP/badtype.jsonl: line 3: /text: expected a string" -- export --type memo "${PHONE[@]}" --jsonl "$TMP/badtype.jsonl"
printf '[{"text": "one"},\n {"text": "two"} {"text": "3"}]' >"$TMP/syntax.json"
expect 2 "pimconv: $TMP/syntax.json: line 2, column 18: not valid JSON" -- export --type memo "${PHONE[@]}" "$TMP/syntax.json"
printf '[{"text": "one"},\n {"text": "tw\n' >"$TMP/cut.json"
expect 2 "pimconv: $TMP/cut.json: line 3, column 1: not valid JSON" -- export --type memo "${PHONE[@]}" "$TMP/cut.json"
printf '[{"text": "a,]}"}, {"text": "b\\"]"} ]' >"$TMP/quoted.json"
expect 0 "" -- export --type memo "${PHONE[@]}" "$TMP/quoted.json"
printf 'a,]}\nb"]\n' >"$TMP/want"; same "brackets inside strings" "$TMP/want" "$TMP/out"
printf '[]' >"$TMP/none.json"
expect 0 "" -- export --type memo "${PHONE[@]}" "$TMP/none.json"
printf '[{"text": "%s"}]' "$(head -c 3000 /dev/zero | tr '\0' x)" >"$TMP/big.json"
expect 2 "pimconv: $TMP/big.json: line 1, column 2: record 0 larger than 1000 bytes (see --max-item-bytes)" -- \
  export --type memo "${PHONE[@]}" --max-item-bytes 1000 "$TMP/big.json"
exit $fail
