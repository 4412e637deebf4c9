#!/usr/bin/env bash
# Dates through the tool: an event without an end on every example model,
# check of it, the warning of a model without a date form, numeric UTC
# offsets with and without --tz, and frame lines with a stray ':' or blanks.
set -u
PIMCONV=$1
ROOT=$2
. "$ROOT/tests/cli/lib/common.bash"

printf '{"subject":"Dentist","start":"2024-05-06T18:00:00"}\n' >"$TMP/dentist.json"

# No model of the example configuration writes a date it does not have, an
# empty date or a rule count below zero; none warns.
for model in Demo-F0 Demo-F1 Demo-F2 Demo-F3 Demo-F4 Demo-F5 Demo-HSP Generic; do
  expect 0 "" -- export --type event --config "$CFG" --model "$model" --tz Europe/Berlin "$TMP/dentist.json"
  [ -s "$TMP/err" ] && { echo "FAIL: $model warned"; cat "$TMP/err"; fail=1; }
  grep -q '^DTSTART:20240506T' "$TMP/out" || { echo "FAIL: $model wrote no start"; cat "$TMP/out"; fail=1; }
  if grep -qE '^(DTEND|AALARM)|^DTSTART:\r?$|4501|4500|1899' "$TMP/out"; then
    echo "FAIL: $model wrote a date the record does not hold"; cat "$TMP/out"; fail=1
  fi
done

# check: an event without an end loses nothing.
expect 0 "" -- check --type event --config "$CFG" --to-model Demo-F2 --tz Europe/Berlin "$TMP/dentist.json"
printf '1 item: 1 received whole, 0 with losses, 0 not converted; lines not read: 0; fields: 0 not received, 0 not read back, 0 cut, 0 cut by the phone, 0 changed\n' >"$TMP/want"
same "check of an event without an end" "$TMP/want" "$TMP/out"

# A model outside IsUseUTCA on a family without a local form: one warning
# when it is set up for events or tasks, none for contacts.
printf '{"predicates": {}, "groups": {}, "models": [{"name": "Own-F3", "family": "PHONE_FAMILY_3"}]}\n' >"$TMP/own.json"
expect 0 "" -- export --type event --config "$TMP/own.json" --model Own-F3 "$TMP/dentist.json"
printf 'pimconv: warning: model "Own-F3" (PHONE_FAMILY_3) writes no dates: it is not in IsUseUTCA, and only PHONE_FAMILY_0, PHONE_FAMILY_1 and PHONE_FAMILY_4 have a local date form\n' >"$TMP/want"
same "warning of a model without a date form" "$TMP/want" "$TMP/err"
grep -qE '^(DTSTART|DTEND)' "$TMP/out" && { echo "FAIL: a date line without a date form"; cat "$TMP/out"; fail=1; }
expect 1 "" -- convert --type event --config "$TMP/own.json" --from-model Own-F3 --to-model Own-F3 /dev/null
grep -v 'no event in the input' "$TMP/err" >"$TMP/got"
same "one warning for the two phones of convert" "$TMP/want" "$TMP/got"
printf '[]\n' >"$TMP/none.json"
expect 0 "" -- export --type contact --config "$TMP/own.json" --model Own-F3 "$TMP/none.json"
[ -s "$TMP/err" ] && { echo "FAIL: a contact model warned"; cat "$TMP/err"; fail=1; }

# A numeric offset is the instant it names on every model, in the zone of
# --tz (UTC without it); a bare Z is UTC only on a UTC model.
printf 'BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nDTSTART:20240301T150000Z\r\nDTEND:20240301T120000-0400\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n' >"$TMP/offset.vcs"
times() { python3 -c 'import json,sys; r=json.load(open(sys.argv[1]))[0]; print(r["start"], r["end"])' "$TMP/out"; }
for row in "Demo-F3||2024-03-01T15:00:00 2024-03-01T16:00:00" \
           "Demo-F3|America/New_York|2024-03-01T10:00:00 2024-03-01T11:00:00" \
           "Demo-F0||2024-03-01T15:00:00 2024-03-01T16:00:00" \
           "Demo-F0|America/New_York|2024-03-01T15:00:00 2024-03-01T11:00:00"; do
  IFS='|' read -r model zone want <<<"$row"
  expect 0 "" -- import --type event --config "$CFG" --model "$model" ${zone:+--tz "$zone"} "$TMP/offset.vcs"
  [ "$(times)" = "$want" ] || { echo "FAIL: offsets on $model ${zone:-without --tz}: $(times), want $want"; fail=1; }
done

# BEGIN:VEVENT: and END:VCARD with a blank after it frame their items: all
# of them are read, and nothing is said to be skipped or missing.
printf 'BEGIN:VCALENDAR:\r\nVERSION:1.0\r\nBEGIN:VEVENT:\r\nSUMMARY:A\r\nEND:VEVENT:\r\nBEGIN:VEVENT:\r\nSUMMARY:B\r\nEND:VEVENT:\r\nEND:VCALENDAR:\r\n' >"$TMP/noise.vcs"
expect 0 "" -- import --type event --config "$CFG" --model Demo-F4 --jsonl "$TMP/noise.vcs"
[ "$(python3 -c 'import json,sys; print(" ".join(json.loads(l)["subject"] for l in sys.stdin))' <"$TMP/out")" = "A B" ] ||
  { echo "FAIL: events framed BEGIN:VEVENT:"; cat "$TMP/out"; fail=1; }
[ -s "$TMP/err" ] && { echo "FAIL: stderr for events framed BEGIN:VEVENT:"; cat "$TMP/err"; fail=1; }
expect 1 "" -- import --type task --config "$CFG" --model Demo-F4 "$TMP/noise.vcs"
printf 'pimconv: %s: skipped 2 VEVENT (not of --type task)\npimconv: %s: no task in the input (no BEGIN:VTODO line)\n' \
  "$TMP/noise.vcs" "$TMP/noise.vcs" >"$TMP/want"
same "skipped components named by their kind" "$TMP/want" "$TMP/err"
printf 'BEGIN:VCARD\r\nN:A;;\r\nEND:VCARD \r\nBEGIN:VCARD:\r\nN:B;;\r\nEND:VCARD\r\n' >"$TMP/noise.vcf"
expect 0 "" -- import --type contact --config "$CFG" --model Demo-F4 --jsonl "$TMP/noise.vcf"
[ "$(python3 -c 'import json,sys; print(" ".join(json.loads(l)["lastName"] for l in sys.stdin))' <"$TMP/out")" = "A B" ] ||
  { echo "FAIL: cards framed END:VCARD with a blank"; cat "$TMP/out"; fail=1; }
exit $fail
