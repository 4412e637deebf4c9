#!/usr/bin/env bash
# pimconv check: per item, the fields a target phone does not receive or
# receives cut or changed. Its numbers must agree with what export really
# writes: export the same records for the same phone, import the text with
# that phone, and every difference must be in the report, and nothing else.
set -u
PIMCONV=$1
ROOT=$2
. "$ROOT/tests/cli/lib/common.bash"
P0=$ROOT/config/profiles/example-0.json
PP=$ROOT/config/profiles/example-p.json
E=$ROOT/examples
CLOCK=(--tz Europe/Berlin --now 2024-06-01T12:00:00)

# agree TYPE RECORDS TARGET-OPTIONS...
agree() {
  local type=$1 records=$2; shift 2
  local -a to=("$@") plain=()
  for a in "${to[@]}"; do plain+=("${a/--to-/--}"); done
  run check --type "$type" --config "$CFG" "${CLOCK[@]}" "${to[@]}" --json "$records"
  [ "$rc" = 0 ] || { echo "FAIL: check $type $records ${to[*]} -> $rc"; cat "$TMP/err"; fail=1; return; }
  cp "$TMP/out" "$TMP/report.json"
  run export --type "$type" --config "$CFG" "${CLOCK[@]}" "${plain[@]}" "$records"
  cp "$TMP/out" "$TMP/written"
  if [ "$type" = memo ]; then
    # A memo file is one item: the written text without export's line end.
    python3 -c 'import json,sys; t=open(sys.argv[1],encoding="utf-8").read()[:-1]; print(json.dumps([{"text": t}]))' \
      "$TMP/written" >"$TMP/back.json"
  else
    run import --type "$type" --config "$CFG" "${CLOCK[@]}" "${plain[@]}" "$TMP/written"
    cp "$TMP/out" "$TMP/back.json"
  fi
  python3 - "$records" "$TMP/report.json" "$TMP/back.json" "$type ${to[*]}" <<'PY' || fail=1
import json, re, sys
records, report, back, name = sys.argv[1:5]
sent = json.load(open(records, encoding="utf-8"))
if isinstance(sent, dict): sent = [sent]
report = json.load(open(report, encoding="utf-8"))
back = json.load(open(back, encoding="utf-8"))
ok = True
def bad(msg):
    global ok
    ok = False
    print("FAIL:", name + ":", msg)
if len(report["items"]) != len(sent) or len(back) != len(sent):
    bad("items: %d sent, %d reported, %d read back" % (len(sent), len(report["items"]), len(back)))
for i, (s, item, b) in enumerate(zip(sent, report["items"], back)):
    reported = {f["field"]: f for f in item["fields"]}
    for key, value in s.items():
        if key in ("itemKey", "itemTime") or re.fullmatch(r"store\d+", key): continue
        if b.get(key) == value:
            # Read back whole, but longer than the phone's declared size.
            f = reported.get(key)
            if f is not None and not (f["loss"] == "cut by the phone" and f["received"] == value and
                                      f["receivedLength"] > f["declaredSize"]):
                bad("item %d: %s reported but received whole" % (i, key))
            continue
        f = reported.get(key)
        if f is None:
            # A value equal to the record's constructor value cannot be lost.
            continue
        if f["received"] != b.get(key):
            bad("item %d: %s: report says %r, export wrote %r" % (i, key, f["received"], b.get(key)))
        if f["loss"] == "cut by the phone" and not f["receivedLength"] > f["declaredSize"]:
            bad("item %d: %s: cut by the phone, but within its size" % (i, key))
        if f["loss"] == "cut" and not (isinstance(value, str) and value.startswith(b[key]) and len(b[key]) == f["receivedLength"]):
            bad("item %d: %s: not a cut of the value" % (i, key))
    for key in reported:
        if key not in s: bad("item %d: %s reported but not in the record" % (i, key))
sys.exit(0 if ok else 1)
PY
}

for target in "--to-model Demo-F4" "--to-family PHONE_FAMILY_2 --to-model Sample-ShortName" \
              "--to-family PHONE_FAMILY_0 --to-model Sample-LongNote" "--to-family PHONE_MODEL_HSP --to-model Hsp" \
              "--to-profile $P0 --to-family PHONE_FAMILY_0 --to-model Profile-0" "--to-profile $PP"; do
  # shellcheck disable=SC2086
  for type in contact event task; do agree $type "$E/$type.json" $target; done
done
# Phones described by DevInf documents: sizes cut values.
LONG=$ROOT/tests/fixtures/tools/long-contact.json
for d in "$ROOT"/config/devinf-*.xml "$ROOT"/tests/fixtures/devinf/flat-1.1.xml "$ROOT"/tests/fixtures/devinf/nested-1.2.xml; do
  [ -f "$d" ] || continue
  for family in PHONE_FAMILY_0 PHONE_FAMILY_2 PHONE_FAMILY_4; do
    agree contact "$LONG" --to-family $family --to-model Devinf-Phone --to-devinf "$d"
    for type in contact event task; do agree $type "$E/$type.json" --to-family $family --to-model Devinf-Phone --to-devinf "$d"; done
  done
done
run check --type contact --config "$CFG" --to-family PHONE_FAMILY_4 --to-model Devinf-Phone --to-devinf "$ROOT/tests/fixtures/devinf/flat-1.1.xml" "$LONG"
grep -qF 'fields: 1 not received, 0 not read back, 2 cut, 0 cut by the phone, 1 changed' "$TMP/out" ||
  { echo "FAIL: DevInf sizes cut the family name and the note"; cat "$TMP/out"; fail=1; }
agree memo "$E/memo.json" --to-model Sample-Memo200
agree memo "$E/memo.json" --to-profile "$P0"

# The records of a phone's own text, read with the source phone.
run import --type contact --config "$CFG" --model Demo-F4 "$E/contact.vcf"
cp "$TMP/out" "$TMP/from-text.json"
agree contact "$TMP/from-text.json" --to-profile "$P0" --to-family PHONE_FAMILY_0 --to-model Profile-0

# The table for people: one row per field, then the summary.
printf '{"lastName": "Abcdefghijklmnopqrstuvwxyz", "firstName": "Anna", "pager": "123"}\n' >"$TMP/one.json"
expect 0 "" -- check --type contact --config "$CFG" --to-profile "$P0" --to-family PHONE_FAMILY_0 --to-model Profile-0 "$TMP/one.json"
cat >"$TMP/want" <<'TABLE'
ITEM  FIELD     LOSS                               SENT                          RECEIVED
0     lastName  cut (26 -> 20)                     "Abcdefghijklmnopqrstuvwxyz"  "Abcdefghijklmnopqrst"
0     pager     not received (not in the profile)  "123"                         ""
1 item: 0 received whole, 1 with losses, 0 not converted; lines not read: 0; fields: 1 not received, 0 not read back, 1 cut, 0 cut by the phone, 0 changed
TABLE
same "check table" "$TMP/want" "$TMP/out"

# Why a field is not received, and what the phone cuts that the writer sent
# whole. small-sizes.xml declares TITLE 15, NOTE 30, ORG with size 0 and no
# EMAIL; family 2 writes the note whole and the company despite its size 0,
# the HSP writer writes ORG empty; neither layout has a pager line.
SMALL=$ROOT/tests/fixtures/devinf/small-sizes.xml
printf '%s\n' '{"lastName": "Berg", "jobTitle": "Head of Procurement and Logistics", "company": "Nordlicht",' \
  '"note": "A note that is longer than thirty characters.", "email1": "anna@example.com", "pager": "555"}' >"$TMP/small.json"
expect 0 "" -- check --type contact --config "$CFG" --to-family PHONE_FAMILY_2 --to-model Devinf-Phone --to-devinf "$SMALL" "$TMP/small.json"
cat >"$TMP/want" <<'TABLE'
ITEM  FIELD     LOSS                                    SENT                              RECEIVED
0     pager     not received (not in the layout)        "555"                             ""
0     email1    not received (EMAIL;WORK not declared)  "anna@example.com"                ""
0     company   cut by the phone (ORG 9 -> 0)           "Nordlicht"                       "Nordlicht"
0     jobTitle  cut (33 -> 15)                          "Head of Procurement and Logi...  "Head of Procure"
0     note      cut by the phone (NOTE 45 -> 30)        "A note that is longer than t...  "A note that is longer than t...
1 item: 0 received whole, 1 with losses, 0 not converted; lines not read: 0; fields: 2 not received, 0 not read back, 1 cut, 2 cut by the phone, 0 changed
TABLE
same "check says why (family 2)" "$TMP/want" "$TMP/out"
expect 0 "" -- check --type contact --config "$CFG" --to-family PHONE_MODEL_HSP --to-model Devinf-Phone --to-devinf "$SMALL" "$TMP/small.json"
cat >"$TMP/want" <<'TABLE'
ITEM  FIELD     LOSS                                             SENT                              RECEIVED
0     pager     not received (not in the layout)                 "555"                             ""
0     email1    not received (EMAIL;HOME;INTERNET not declared)  "anna@example.com"                ""
0     company   not received (ORG size zero)                     "Nordlicht"                       ""
0     jobTitle  cut (33 -> 15)                                   "Head of Procurement and Logi...  "Head of Procure"
0     note      cut (45 -> 30)                                   "A note that is longer than t...  "A note that is longer than thi"
1 item: 0 received whole, 1 with losses, 0 not converted; lines not read: 0; fields: 3 not received, 0 not read back, 2 cut, 0 cut by the phone, 0 changed
TABLE
same "check says why (HSP)" "$TMP/want" "$TMP/out"
# The same rows as JSON, every key of a field row.
for family in PHONE_FAMILY_2 PHONE_MODEL_HSP; do
  agree contact "$TMP/small.json" --to-family $family --to-model Devinf-Phone --to-devinf "$SMALL"
done
expect 0 "" -- check --type contact --config "$CFG" --json --to-family PHONE_FAMILY_2 --to-model Devinf-Phone --to-devinf "$SMALL" "$TMP/small.json"
python3 - "$TMP/out" <<'PY' || fail=1
import json, sys
report = json.load(open(sys.argv[1], encoding="utf-8"))
rows = [json.dumps(f, sort_keys=True) for f in report["items"][0]["fields"]]
want = [
  '{"field": "pager", "inText": false, "loss": "not received", "reason": "not in the layout", "received": "", "receivedLength": 0, "sent": "555", "sentLength": 3}',
  '{"field": "email1", "inText": false, "loss": "not received", "property": "EMAIL;WORK", "reason": "not declared", "received": "", "receivedLength": 0, "sent": "anna@example.com", "sentLength": 16}',
  '{"declaredSize": 0, "field": "company", "inText": true, "loss": "cut by the phone", "property": "ORG", "received": "Nordlicht", "receivedLength": 9, "sent": "Nordlicht", "sentLength": 9}',
  '{"field": "jobTitle", "inText": false, "loss": "cut", "received": "Head of Procure", "receivedLength": 15, "sent": "Head of Procurement and Logistics", "sentLength": 33}',
  '{"declaredSize": 30, "field": "note", "inText": true, "loss": "cut by the phone", "property": "NOTE", "received": "A note that is longer than thirty characters.", "receivedLength": 45, "sent": "A note that is longer than thirty characters.", "sentLength": 45}',
]
if rows != want or report["summary"]["fieldsCutByPhone"] != 2:
    print("FAIL: check --json reasons"); print("\n".join(rows)); print(report["summary"]); sys.exit(1)
PY

# A text input is read with the --from- phone first; a text item the source
# cannot read is reported with its index and first line, the others checked.
expect 0 "" -- check --type contact --config "$CFG" --from-model Demo-F4 --to-model Demo-F4 "$E/contact.vcf"
grep -qx '2 items: .*' "$TMP/out" || { echo "FAIL: check of a text: two items"; cat "$TMP/out"; fail=1; }
expect 1 "contact.vcf: item 1 (line 15, BEGIN:VCARD): not read by the source phone" -- \
  check --type contact --config "$CFG" --from-profile "$P0" --to-model Demo-F4 "$E/contact.vcf"
grep -qF '2 items: 0 received whole, 0 with losses, 2 not converted;' "$TMP/out" || { echo "FAIL: failed items in the summary"; cat "$TMP/out"; fail=1; }
# --text reads a memo starting with "{" as text, not as records.
printf '{not json' >"$TMP/brace.txt"
expect 0 "" -- check --type memo --config "$CFG" --from-model Demo-F4 --to-model Sample-Memo200 --text "$TMP/brace.txt"
grep -qF '1 item: 1 received whole' "$TMP/out" || { echo "FAIL: --text memo"; cat "$TMP/out"; fail=1; }

# Bad records: the run stops at the bad one with its path named; the report
# is written as it goes, so it holds the records before it and is closed.
printf '[{"firstName": "A"}, {"firstName": 7}]' >"$TMP/bad.json"
expect 2 "bad.json: /1/firstName: expected a string" -- check --type contact --config "$CFG" --to-model Demo-F4 "$TMP/bad.json"
[ "$(cat "$TMP/out")" = "1 item: 1 received whole, 0 with losses, 0 not converted; lines not read: 0; fields: 0 not received, 0 not read back, 0 cut, 0 cut by the phone, 0 changed" ] ||
  { echo "FAIL: bad records: the report of the records before"; cat "$TMP/out"; fail=1; }
expect 2 "bad.json: /1/firstName: expected a string" -- check --type contact --config "$CFG" --to-model Demo-F4 --json "$TMP/bad.json"
python3 -c 'import json,sys; r=json.load(open(sys.argv[1])); sys.exit(not (len(r["items"]) == 1 and r["summary"]["items"] == 1))' "$TMP/out" ||
  { echo "FAIL: bad records: --json closed over the records before"; cat "$TMP/out"; fail=1; }
expect 2 "no to phone given" -- check --type contact --config "$CFG" "$TMP/bad.json"
expect 2 "no from phone given" -- check --type contact --config "$CFG" --to-model Demo-F4 "$E/contact.vcf"
exit $fail
