#!/usr/bin/env bash
# import --report and --report-json: one row per line of the text whose value
# no record member holds, with its reason, on fixtures of our own with known
# losses and on a card that loses nothing. check of a phone text puts these
# rows before what the target phone loses.
set -u
PIMCONV=$1
ROOT=$2
. "$ROOT/tests/cli/lib/common.bash"
cd "$ROOT/tests/fixtures/readloss" || exit 1

# A card the family reads whole: bookkeeping lines (VERSION, REV) are no losses.
expect 0 "" -- import --type contact --config "$CFG" --model Demo-F3 --report whole.vcf
printf 'pimconv: whole.vcf: 0 lines not read (0 no member, 0 member taken, 0 replaced, 0 undecodable, 0 rule, 0 dropped, 0 outside, 0 item not read)\n' >"$TMP/want"
same "report of a card read whole" "$TMP/want" "$TMP/err"

# Six e-mail addresses: the record keeps the first four, and the rows are
# the two left over, each with its member taken (read alone it arrives).
cat >"$TMP/want" <<'TEXT'
pimconv: losses.vcf: item 0 line 9: EMAIL;INTERNET "a5@example.org": not read: its member and the spare ones taken
pimconv: losses.vcf: item 0 line 10: EMAIL;INTERNET "a6@example.org": not read: its member and the spare ones taken
pimconv: losses.vcf: item 0 line 11: PHOTO;ENCODING=BASE64;TYPE=JPEG "(Base64, 13 bytes)": not read: no member for it on this family or model
pimconv: losses.vcf: item 0 line 14: X-FAVOURITE-COLOUR "green": not read: no member for it on this family or model
pimconv: losses.vcf: item 0 line 15: BDAY "the fifth of May": not read: a value that could not be decoded
pimconv: losses.vcf: item 0 line 16: this line has no colon: not read: a line the parser dropped
pimconv: losses.vcf: 6 lines not read (2 no member, 2 member taken, 0 replaced, 1 undecodable, 0 rule, 1 dropped, 0 outside, 0 item not read)
TEXT
for model in Demo-F3 Demo-F4; do
  expect 0 "" -- import --type contact --config "$CFG" --model "$model" --report losses.vcf
  same "report of losses.vcf ($model)" "$TMP/want" "$TMP/err"
  python3 - "$TMP/out" <<'PY' || fail=1
import json, sys
record = json.load(open(sys.argv[1]))[0]
kept = [record["email%d" % i] for i in range(1, 5)]
if kept != ["a1@example.org", "a2@example.org", "a3@example.org", "a4@example.org"]:
    print("FAIL: the e-mail members of losses.vcf", kept); sys.exit(1)
PY
done

# An event: a start time replaced by a later start that is no date, and a
# property no family reads; the calendar's TZ line is bookkeeping.
expect 0 "" -- import --type event --config "$CFG" --model Demo-F3 --report-json "$TMP/report.json" event.vcs
cat >"$TMP/want" <<'JSON'
{
  "losses": [
    {
      "item": 0,
      "line": 6,
      "lines": 1,
      "property": "DTSTART",
      "value": "20240603T080000Z",
      "reason": "replaced",
      "why": "replaced by line 10",
      "replacedBy": 10
    },
    {
      "item": 0,
      "line": 9,
      "lines": 1,
      "property": "X-MOOD",
      "value": "sunny",
      "reason": "no member",
      "why": "no member for it on this family or model"
    },
    {
      "item": 0,
      "line": 10,
      "lines": 1,
      "property": "DTSTART",
      "value": "soon",
      "reason": "undecodable",
      "why": "a value that could not be decoded"
    }
  ],
  "totals": {
    "lines": 3,
    "no member": 1,
    "member taken": 0,
    "replaced": 1,
    "undecodable": 0,
    "rule": 0,
    "dropped": 0,
    "outside": 0,
    "item not read": 0
  }
}
JSON
sed -i 's/"undecodable": 0/"undecodable": 1/' "$TMP/want"
same "--report-json of event.vcs" "$TMP/want" "$TMP/report.json"
[ -s "$TMP/err" ] && { echo "FAIL: --report-json alone wrote to standard error"; cat "$TMP/err"; fail=1; }

# A report file that cannot be written is an error.
expect 2 "pimconv: /nonexistent/r.json: cannot write the report" -- \
  import --type contact --config "$CFG" --model Demo-F3 --report-json /nonexistent/r.json whole.vcf
# check of a phone text: the lines the source phone did not read come first,
# and an item with any of them is not received whole.
expect 0 "" -- check --type event --config "$CFG" --from-model Demo-F3 --to-model Demo-F3 event.vcs
cat >"$TMP/want" <<'TABLE'
ITEM  FIELD            LOSS                              SENT                   RECEIVED
0     line 6 DTSTART   not read (replaced)               "20240603T080000Z"
0     line 9 X-MOOD    not read (no member)              "sunny"
0     line 10 DTSTART  not read (undecodable)            "soon"
0     end              not received (not in the layout)  "2024-06-03T08:15:00"  null
1 item: 0 received whole, 1 with losses, 0 not converted; lines not read: 3; fields: 1 not received, 0 not read back, 0 cut, 0 cut by the phone, 0 changed
TABLE
same "check puts the read losses first" "$TMP/want" "$TMP/out"
expect 0 "" -- check --type event --config "$CFG" --json --from-model Demo-F3 --to-model Demo-F3 event.vcs
python3 - "$TMP/out" <<'PY' || fail=1
import json, sys
report = json.load(open(sys.argv[1]))
rows = [(r["line"], r["property"], r["reason"]) for r in report["items"][0]["readLosses"]]
want = [(6, "DTSTART", "replaced"), (9, "X-MOOD", "no member"), (10, "DTSTART", "undecodable")]
if rows != want or report["summary"]["linesNotRead"] != 3 or report["summary"]["receivedWhole"] != 0:
    print("FAIL: check --json read losses", rows, report["summary"]); sys.exit(1)
PY
# A calendar backup is read one event at a time, each framed with the
# calendar's own lines: a row names the line of the input, not of the item.
expect 0 "" -- import --type event --config "$CFG" --model Demo-F3 --report backup.vcs
printf '%s\n' 'pimconv: backup.vcs: item 1 line 10: X-MOOD "sunny": not read: no member for it on this family or model' \
  'pimconv: backup.vcs: 1 line not read (1 no member, 0 member taken, 0 replaced, 0 undecodable, 0 rule, 0 dropped, 0 outside, 0 item not read)' >"$TMP/want"
same "report of a calendar backup gives input lines" "$TMP/want" "$TMP/err"

# Two SUMMARY, DTSTART and DESCRIPTION lines (and rules and alarms) in one
# event and in one task: every calendar reader keeps the later line, so the
# earlier one is replaced and names the line the member holds; a second line
# of the same value loses nothing, and a DALARM beside an AALARM is not the
# reminder.
cat >"$TMP/want.event" <<'TEXT'
pimconv: replaced.vcs: item 0 line 4: SUMMARY "Lunch": not read: replaced by line 11
pimconv: replaced.vcs: item 0 line 5: DTSTART "20240603T110000Z": not read: replaced by line 12
pimconv: replaced.vcs: item 0 line 6: DESCRIPTION "Bring the notes": not read: replaced by line 13
pimconv: replaced.vcs: item 0 line 8: RRULE "D1 #0": not read: replaced by line 15
pimconv: replaced.vcs: item 0 line 9: AALARM "20240603T105000Z": not read: replaced by line 16
pimconv: replaced.vcs: item 0 line 10: DALARM "20240603T104500Z": not read: its member and the spare ones taken
pimconv: replaced.vcs: 6 lines not read (0 no member, 1 member taken, 5 replaced, 0 undecodable, 0 rule, 0 dropped, 0 outside, 0 item not read)
TEXT
cat >"$TMP/want.task" <<'TEXT'
pimconv: replaced.vcs: item 0 line 19: SUMMARY "Pay rent": not read: replaced by line 22
pimconv: replaced.vcs: item 0 line 20: DTSTART "20240601T090000Z": not read: replaced by line 23
pimconv: replaced.vcs: item 0 line 21: DESCRIPTION "by bank": not read: replaced by line 24
pimconv: replaced.vcs: 3 lines not read (0 no member, 0 member taken, 3 replaced, 0 undecodable, 0 rule, 0 dropped, 0 outside, 0 item not read)
TEXT
for phone in "--model Demo-F3" "--family PHONE_MODEL_HSP --model Hsp" "--profile $ROOT/config/profiles/example-p.json"; do
  for type in event task; do
    # shellcheck disable=SC2086
    expect 0 "" -- import --type $type --config "$CFG" $phone --report --report-json "$TMP/report.json" replaced.vcs
    grep -v ': skipped \|warning: ' "$TMP/err" >"$TMP/rows"
    same "report of replaced.vcs ($type, $phone)" "$TMP/want.$type" "$TMP/rows"
    python3 - "$TMP/out" "$TMP/report.json" "$type" <<'PY' || { echo "  ($phone)"; fail=1; }
import json, sys
record = json.load(open(sys.argv[1]))[0]
rows = [(r["line"], r["reason"], r.get("replacedBy"), r["why"]) for r in json.load(open(sys.argv[2]))["losses"]]
if sys.argv[3] == "event":
    got = (record["subject"], record["body"], record["start"], record["location"], rows[0], rows[-1])
    want = ("Dinner", "Bring the wine", "2024-06-03T18:00:00", "Canteen", (4, "replaced", 11, "replaced by line 11"),
            (10, "member taken", None, "its member and the spare ones taken"))
else:
    got = (record["subject"], record["body"], record["start"], record["priority"], rows[0])
    want = ("Pay the rent", "by transfer", "2024-06-02T09:00:00", 1, (19, "replaced", 22, "replaced by line 22"))
if got != want:
    print("FAIL: records or JSON rows of replaced.vcs", got); sys.exit(1)
PY
  done
done

# The contact readers keep the first N, TITLE and BDAY: the later line is
# the one not read, its member taken (notes are joined).
for phone in "--model Demo-F3" "--family PHONE_MODEL_HSP --model Hsp" "--profile $ROOT/config/profiles/example-p.json"; do
  # shellcheck disable=SC2086
  expect 0 "" -- import --type contact --config "$CFG" $phone --report-json "$TMP/report.json" first.vcf
  python3 - "$TMP/out" "$TMP/report.json" <<'PY' || { echo "  ($phone)"; fail=1; }
import json, sys
r = json.load(open(sys.argv[1]))[0]
report = json.load(open(sys.argv[2]))
got = (r["lastName"], r["firstName"], r["jobTitle"], r["birthday"], r["note"],
       [(l["line"], l["property"], l["reason"]) for l in report["losses"]], report["totals"]["replaced"])
want = ("Roe", "Ann", "Chef", "1980-01-01T00:00:00", "first\r\nsecond",
        [(7, "N", "member taken"), (8, "TITLE", "member taken"), (9, "BDAY", "member taken")], 0)
if got != want:
    print("FAIL: first.vcf", got); sys.exit(1)
PY
done

# The cases a report that guessed got wrong. why.vcf: a byte-order mark on a
# line of its own before the first card; Shift_JIS N and NOTE and an FN
# with ";" that arrive whole; an N that loses its last three components; a
# folded Base64 PHOTO with the N after it on its own line, and a LOGO whose
# Base64 is zero bytes only; a nested AGENT card, after which the parent's
# TEL is read; a stray line, then a card behind a byte-order mark in the
# middle of the file, which is read.
expect 0 "" -- import --type contact --config "$CFG" --model Generic --report why.vcf
printf '%s\n' \
  'pimconv: why.vcf: line 1: "(byte-order mark)": not read: text outside any item' \
  'pimconv: why.vcf: item 1 line 10: N "Roe;Ann;Marie;Dr;Jr": components 3-5 (middle name, prefix, suffix): no member' \
  'pimconv: why.vcf: item 2 line 15: PHOTO;ENCODING=b;TYPE=JPEG "(Base64, 51 bytes)": not read: no member for it on this family or model' \
  'pimconv: why.vcf: item 2 line 19: LOGO;ENCODING=BASE64 "(Base64, 4 bytes)": not read: no member for it on this family or model' \
  'pimconv: why.vcf: item 3 line 28: N "Agent;Bob": not read: no member for it on this family or model' \
  'pimconv: why.vcf: line 32: "stray text between items": not read: text outside any item' \
  'pimconv: why.vcf: 6 lines not read (4 no member, 0 member taken, 0 replaced, 0 undecodable, 0 rule, 0 dropped, 2 outside, 0 item not read)' >"$TMP/want"
same "report of why.vcf" "$TMP/want" "$TMP/err"
python3 - "$TMP/out" <<'PY' || fail=1
import json, sys
r = json.load(open(sys.argv[1]))
got = [(c["lastName"], c["firstName"], c["fullName"], c["note"], c["mobilePhone"], c["homePhone"]) for c in r]
want = [("山田", "太郎", "Smith; John", "メモです", "", ""), ("Roe", "Ann", "", "", "", ""),
        ("Poe", "Edgar", "", "", "123", ""), ("Boss", "Big", "", "", "", "222"), ("Late", "Lena", "", "", "", "")]
if got != want:
    print("FAIL: records of why.vcf", got); sys.exit(1)
PY
# An address whose post-office box no member of the model holds.
expect 0 "" -- import --type contact --config "$CFG" --model Sample-NoRegionAddress --report why.vcf
grep -qxF 'pimconv: why.vcf: item 1 line 11: ADR;HOME "PO Box 7;;Main St 1;Springfield;;12345;U...": component 1 (post-office box): no member' "$TMP/err" ||
  { echo "FAIL: partly read ADR"; cat "$TMP/err"; fail=1; }
# A quoted-printable note with soft breaks in a file of LF line ends arrives whole.
expect 0 "" -- import --type contact --config "$CFG" --model Generic --report lf-softbreak.vcf
printf 'pimconv: lf-softbreak.vcf: 0 lines not read (0 no member, 0 member taken, 0 replaced, 0 undecodable, 0 rule, 0 dropped, 0 outside, 0 item not read)\n' >"$TMP/want"
same "report of LF soft breaks" "$TMP/want" "$TMP/err"
# An item over the size limit counts all its lines.
expect 1 "" -- import --type contact --config "$CFG" --model Generic --report --max-item-bytes 200 too-large.vcf
printf '%s\n' 'pimconv: too-large.vcf: item 1 (line 4, BEGIN:VCARD): too large (367 bytes, the limit is 200; see --max-item-bytes)' \
  'pimconv: too-large.vcf: item 1 line 4: BEGIN:VCARD: 6 lines not read: the item was not read' \
  'pimconv: too-large.vcf: 6 lines not read (0 no member, 0 member taken, 0 replaced, 0 undecodable, 0 rule, 0 dropped, 0 outside, 6 item not read)' >"$TMP/want"
same "report of an item too large" "$TMP/want" "$TMP/err"
# convert --report gives the same rows as import --report.
expect 0 "" -- convert --type contact --config "$CFG" --from-model Generic --to-model Generic --report why.vcf
grep -c 'not read\|no member' "$TMP/err" | grep -qx 7 || { echo "FAIL: convert --report"; cat "$TMP/err"; fail=1; }

# A byte-order mark at the start of a line inside a card is skipped too.
printf 'BEGIN:VCARD\r\nVERSION:2.1\r\n\xef\xbb\xbfN:Mark;Ann\r\n\xef\xbb\xbfTEL;CELL:5\r\nEND:VCARD\r\n' >"$TMP/mark.vcf"
expect 0 "" -- import --type contact --config "$CFG" --model Generic --report "$TMP/mark.vcf"
grep -q '"lastName": "Mark"' "$TMP/out" && grep -q '"mobilePhone": "5"' "$TMP/out" && grep -q ': 0 lines not read' "$TMP/err" ||
  { echo "FAIL: a mark inside a card"; cat "$TMP/err"; fail=1; }

exit $fail
