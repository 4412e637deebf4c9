#!/usr/bin/env bash
# pimconv convert: the texts of one phone written for another, through the
# records; failures are reported per item and do not stop the others.
set -u
PIMCONV=$1
ROOT=$2
. "$ROOT/tests/cli/lib/common.bash"
P0=$ROOT/config/profiles/example-0.json
PP=$ROOT/config/profiles/example-p.json
CLOCK=(--tz Europe/Berlin --now 2024-06-01T12:00:00)

# convert = import with the source phone, then export with the target phone.
# Each row: type, text, source options, target options.
check_row() {
  local type=$1 text=$2 from=$3 to=$4
  local -a fromArgs=($from) toArgs=($to) fromPlain=() toPlain=()
  for a in "${fromArgs[@]}"; do fromPlain+=("${a/--from-/--}"); done
  for a in "${toArgs[@]}"; do toPlain+=("${a/--to-/--}"); done
  run convert --type "$type" --config "$CFG" "${CLOCK[@]}" "${fromArgs[@]}" "${toArgs[@]}" "$text"
  [ "$rc" = 0 ] || { echo "FAIL: convert $type $text $from $to -> $rc"; cat "$TMP/err"; fail=1; return; }
  cp "$TMP/out" "$TMP/converted"
  run import --type "$type" --config "$CFG" "${CLOCK[@]}" "${fromPlain[@]}" "$text"
  cp "$TMP/out" "$TMP/records.json"
  run export --type "$type" --config "$CFG" "${CLOCK[@]}" "${toPlain[@]}" "$TMP/records.json"
  same "convert $type $(basename "$text") $from -> $to equals import + export" "$TMP/out" "$TMP/converted"
  [ -s "$TMP/converted" ] || { echo "FAIL: convert $type $text wrote nothing"; fail=1; }
}

E=$ROOT/examples
check_row contact "$E/contact.vcf" "--from-model Demo-F4" "--to-family PHONE_FAMILY_2 --to-model Sample-ShortName"
check_row contact "$E/contact.vcf" "--from-model Demo-F4" "--to-profile $P0 --to-family PHONE_FAMILY_0 --to-model Profile-0"
check_row contact "$E/contact.vcf" "--from-family PHONE_MODEL_HSP --from-model Hsp" "--to-model Demo-F4"
check_row event "$E/event.vcs" "--from-model Demo-F4" "--to-profile $PP"
check_row event "$E/event.vcs" "--from-profile $PP" "--to-family PHONE_FAMILY_0 --to-model Plain-0"
check_row task "$E/task.vcs" "--from-model Demo-F4" "--to-family PHONE_MODEL_HSP --to-model Hsp"
check_row memo "$E/memo.txt" "--from-model Demo-F4" "--to-model Sample-Memo200"

# A memo is cut to the target's limit: 200 characters of the text.
run convert --type memo --config "$CFG" --from-model Sample-Memo1000 --to-model Sample-Memo200 "$E/memo.txt"
{ head -c 200 "$E/memo.txt"; echo; } >"$TMP/want"
same "memo cut to 200 characters" "$TMP/want" "$TMP/out"

# A file of two cards gives two cards.
printf 'BEGIN:VCARD\r\nVERSION:2.1\r\nN:One;A\r\nEND:VCARD\r\nBEGIN:VCARD\r\nVERSION:2.1\r\nN:Two;B\r\nEND:VCARD\r\n' >"$TMP/two.vcf"
expect 0 "" -- convert --type contact --config "$CFG" --from-model Demo-F4 --to-model Demo-F4 "$TMP/two.vcf"
[ "$(grep -c '^BEGIN:VCARD' "$TMP/out")" = 2 ] || { echo "FAIL: two cards converted"; cat "$TMP/out"; fail=1; }

# Without a model the profile's decode mode '0' cannot read: every item is
# reported, nothing else stops.
expect 1 "two.vcf: item 1 (line 5, BEGIN:VCARD): not read by the source phone (without a model" -- \
  convert --type contact --config "$CFG" --from-profile "$P0" --to-model Demo-F4 "$TMP/two.vcf"
grep -qF "two.vcf: item 0 (line 1, BEGIN:VCARD): not read by the source phone" "$TMP/err" || { echo "FAIL: item 0 reported"; fail=1; }
# Writing needs no model, only the profile.
expect 0 "" -- convert --type contact --config "$CFG" --from-model Demo-F4 --to-profile "$P0" "$TMP/two.vcf"
[ "$(grep -c '^N;CHARSET=UTF-8:' "$TMP/out")" = 2 ] || { echo "FAIL: two cards for the profile"; cat "$TMP/out"; fail=1; }

# Usage errors name the phone's own options.
expect 2 "no to phone given: use --to-family, or --to-model" -- convert --type contact --config "$CFG" --from-model Demo-F4 "$TMP/two.vcf"
expect 2 "--from-family: unknown family \"PHONE_FAMILY_9\"" -- convert --type contact --config "$CFG" --from-family PHONE_FAMILY_9 --to-model Demo-F4 "$TMP/two.vcf"
expect 2 "--to-model: \"Nope\" is not in the configuration" -- convert --type contact --config "$CFG" --from-model Demo-F4 --to-model Nope "$TMP/two.vcf"
expect 2 "missing.xml: cannot be read" -- convert --type contact --config "$CFG" --from-model Demo-F4 --to-model Demo-F4 --to-devinf "$TMP/missing.xml" "$TMP/two.vcf"
expect 2 "nothing.vcf: cannot read" -- convert --type contact --config "$CFG" --from-model Demo-F4 --to-model Demo-F4 "$TMP/nothing.vcf"
exit $fail
