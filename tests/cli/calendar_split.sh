#!/usr/bin/env bash
# A calendar backup gives one item per VEVENT / VTODO: --type event takes
# the events, --type task the tasks, the others are skipped and counted in
# one line; import, convert and check alike. (The texts of the items, with
# the calendar's TZ and DAYLIGHT lines, are in ItemSplitter_test.)
set -u
PIMCONV=$1
ROOT=$2
. "$ROOT/tests/cli/lib/common.bash"
F=$ROOT/tests/fixtures/tool/calendar-backup.vcs
PHONE=(--config "$CFG" --model Demo-F4 --tz Europe/Berlin)

subjects() { python3 -c 'import json,sys; [print(json.loads(l)["subject"]) for l in sys.stdin]' <"$TMP/out"; }

expect 0 "" -- import --type event "${PHONE[@]}" --jsonl "$F"
printf 'Dentist\nTeam lunch\nTrain to Bonn\n' >"$TMP/want"
subjects >"$TMP/got"; same "events of the backup, in order" "$TMP/want" "$TMP/got"
printf 'pimconv: %s: skipped 1 VTODO (not of --type event)\n' "$F" >"$TMP/want"
same "one line counts the skipped task" "$TMP/want" "$TMP/err"

expect 0 "" -- import --type task "${PHONE[@]}" --jsonl "$F"
printf 'Pay the rent\n' >"$TMP/want"
subjects >"$TMP/got"; same "the task of the backup" "$TMP/want" "$TMP/got"
printf 'pimconv: %s: skipped 3 VEVENT (not of --type task)\n' "$F" >"$TMP/want"
same "one line counts the skipped events" "$TMP/want" "$TMP/err"

expect 0 "skipped 1 VTODO" -- convert --type event --config "$CFG" --from-model Demo-F4 --to-model Demo-F4 --tz Europe/Berlin "$F"
[ "$(grep -c '^BEGIN:VCALENDAR' "$TMP/out")" = 3 ] || { echo "FAIL: convert wrote 3 calendars"; cat "$TMP/out"; fail=1; }
[ "$(grep -c '^SUMMARY.*:Pay the rent' "$TMP/out")" = 0 ] || { echo "FAIL: the task went into an event"; fail=1; }
expect 0 "skipped 1 VTODO" -- check --type event --config "$CFG" --from-model Demo-F4 --to-model Demo-F4 --tz Europe/Berlin "$F"
grep -q '^3 items: ' "$TMP/out" || { echo "FAIL: check counts 3 events"; cat "$TMP/out"; fail=1; }

# A calendar of one component reads as it did before the split: the same
# record as the event alone, whatever lines stand after it.
awk 'NR<=10 || /END:VCALENDAR/' "$F" >"$TMP/one.vcs"
expect 0 "" -- import --type event "${PHONE[@]}" "$TMP/one.vcs"
cp "$TMP/out" "$TMP/one.json"
[ ! -s "$TMP/err" ] || { echo "FAIL: stderr for a single event"; cat "$TMP/err"; fail=1; }
grep -q '"subject": "Dentist"' "$TMP/one.json" || { echo "FAIL: single event"; cat "$TMP/one.json"; fail=1; }

# Every item of an event backup failing is reported with its place: the
# index, the line of its BEGIN:VEVENT and its first line.
expect 1 "pimconv: $F: item 2 (line 20, BEGIN:VCALENDAR): not converted (without a model" -- \
  import --type event --config "$CFG" --profile "$ROOT/config/profiles/example-0.json" "$F"
grep -qF "item 0 (line 6, BEGIN:VCALENDAR)" "$TMP/err" || { echo "FAIL: line of item 0"; cat "$TMP/err"; fail=1; }
exit $fail
