#!/usr/bin/env bash
# The record schemas of config/schema/ against what pimconv really reads and
# writes, each member described: every example record and the import output
# of the test texts (and of the corpus, when present) are valid; records
# export rejects are invalid too. Needs python3 with jsonschema (Debian python3-jsonschema).
set -u
PIMCONV=$1
ROOT=$2
. "$ROOT/tests/cli/lib/common.bash"
if ! python3 -c 'import jsonschema' 2>/dev/null; then
  echo "python3-jsonschema not installed: skipped"
  exit 0
fi
mkdir -p "$TMP/valid" "$TMP/invalid"
PP=$ROOT/config/profiles/example-p.json
PHONES=("--model Demo-F4" "--family PHONE_FAMILY_0 --model Plain-0" "--family PHONE_MODEL_HSP --model Hsp" "--profile $PP")
n=0

# import_all TYPE FILE: the import output with each phone, as valid records.
import_all() {
  local type=$1 file=$2 phone
  for phone in "${PHONES[@]}"; do
    # shellcheck disable=SC2086
    run import --type "$type" --config "$CFG" --tz Europe/Berlin $phone "$file"
    [ "$rc" = 0 ] || [ "$rc" = 1 ] || { echo "FAIL: import $type $file ($phone) -> $rc"; fail=1; continue; }
    n=$((n + 1))
    cp "$TMP/out" "$TMP/valid/$type.$n.json"
  done
}

for type in contact event task memo; do cp "$ROOT/examples/$type.json" "$TMP/valid/$type.example.json"; done
import_all contact "$ROOT/examples/contact.vcf"
import_all event "$ROOT/examples/event.vcs"
import_all task "$ROOT/examples/task.vcs"
import_all memo "$ROOT/examples/memo.txt"
for f in "$ROOT"/tests/fixtures/contact/*/*.vcf "$ROOT"/tests/fixtures/contact/*.vcf; do [ -f "$f" ] && import_all contact "$f"; done
for f in "$ROOT"/tests/fixtures/calendar/*.vcs "$ROOT"/tests/fixtures/calendar/*/*.vcs; do
  [ -f "$f" ] && { import_all event "$f"; import_all task "$f"; }
done
for f in "$ROOT"/tests/fixtures/vobject/*.vcf; do [ -f "$f" ] && import_all contact "$f"; done
for f in "$ROOT"/tests/fixtures/vobject/*.vcs; do [ -f "$f" ] && { import_all event "$f"; import_all task "$f"; }; done
if [ -d "$CORPUS" ]; then
  for f in "$CORPUS"/vcard21/*.vcf; do import_all contact "$f"; done
  for f in "$CORPUS"/vcal10/*; do import_all event "$f"; import_all task "$f"; done
fi

# Records that export rejects (unknown key, wrong types, a bad date form,
# out of range) must be outside the schema as well.
bad() {  # TYPE NAME JSON
  printf '%s\n' "$3" >"$TMP/invalid/$1.$2.json"
  run export --type "$1" --config "$CFG" --model Demo-F4 "$TMP/invalid/$1.$2.json"
  [ "$rc" = 2 ] || { echo "FAIL: export accepted $1 record $2: $3"; fail=1; }
}
bad contact unknown-key '{"firstname": "Anna"}'
bad contact number-for-text '{"firstName": 5}'
bad contact text-for-count '{"sensitivity": "2"}'
bad event date-with-space '{"start": "2024-06-12 10:00:00"}'
bad event date-as-number '{"start": 45000.5}'
bad task priority-too-large '{"priority": 2147483648}'
bad memo array-text '{"text": ["a"]}'
# And a partial record with flags as booleans is inside both.
printf '{"subject": "S", "reminderSet": true, "end": null, "start": "empty"}\n' >"$TMP/valid/event.partial.json"
run export --type event --config "$CFG" --model Demo-F4 "$TMP/valid/event.partial.json"
[ "$rc" = 0 ] || { echo "FAIL: export of a partial event -> $rc"; cat "$TMP/err"; fail=1; }

# The dates of items that give none, as the README states them: null for the
# members that start out as no date, 1899-12-30 for the others.
printf 'BEGIN:VCARD\r\nVERSION:2.1\r\nN:Berg;Anna\r\nEND:VCARD\r\n' >"$TMP/nodate.vcf"
printf 'BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\nSUMMARY:S\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n' >"$TMP/nodate-event.vcs"
printf 'BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VTODO\r\nSUMMARY:S\r\nEND:VTODO\r\nEND:VCALENDAR\r\n' >"$TMP/nodate-task.vcs"
for phone in "${PHONES[@]}"; do
  # shellcheck disable=SC2086
  for t in "contact nodate.vcf" "event nodate-event.vcs" "task nodate-task.vcs"; do
    set -- $t
    run import --type "$1" --config "$CFG" $phone "$TMP/$2"
    python3 - "$1" "$TMP/out" "$phone" <<'PY' || fail=1
import json, sys
kind, out, phone = sys.argv[1:4]
zero = "1899-12-30T00:00:00"
want = {
    "contact": {"itemTime": zero, "birthday": None},
    "event": {"itemTime": zero, "start": zero, "end": None, "reminder": zero, "patternEnd": None},
    "task": {"itemTime": zero, "start": None, "due": None, "reminder": None, "completed": None},
}[kind]
record = json.load(open(out, encoding="utf-8"))[0]
got = {k: record[k] for k in want}
if got != want:
    print("FAIL: %s dates without a date (%s): %s" % (kind, phone, got)); sys.exit(1)
PY
  done
done

python3 - "$ROOT/config/schema" "$TMP/valid" "$TMP/invalid" <<'PY' || fail=1
import json, os, sys
from jsonschema import Draft202012Validator
schemas, valid, invalid = sys.argv[1:4]
validators = {}
for t in ("contact", "event", "task", "memo"):
    with open(os.path.join(schemas, t + ".schema.json"), encoding="utf-8") as f:
        schema = json.load(f)
    Draft202012Validator.check_schema(schema)
    validators[t] = Draft202012Validator(schema)
ok = True
# Every member says what it holds, how it is read and who writes it.
for t, v in validators.items():
    for key, member in v.schema["properties"].items():
        if len(member.get("description", "").strip()) < 20:
            ok = False
            print("FAIL: %s.schema.json: %s has no description" % (t, key))
checked = 0
for name in sorted(os.listdir(valid)):
    doc = json.load(open(os.path.join(valid, name), encoding="utf-8"))
    records = doc if isinstance(doc, list) else [doc]
    for i, record in enumerate(records):
        checked += 1
        for e in validators[name.split(".")[0]].iter_errors(record):
            ok = False
            print("FAIL: %s record %d: /%s: %s" % (name, i, "/".join(map(str, e.absolute_path)), e.message))
for name in sorted(os.listdir(invalid)):
    record = json.load(open(os.path.join(invalid, name), encoding="utf-8"))
    if validators[name.split(".")[0]].is_valid(record):
        ok = False
        print("FAIL: %s is valid against the schema, but export rejects it" % name)
if checked == 0:
    ok = False
    print("FAIL: no records validated")
sys.exit(0 if ok else 1)
PY
exit $fail
