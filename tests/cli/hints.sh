#!/usr/bin/env bash
# The hints for the usual slips: JSON Lines without --jsonl and a JSON
# array or a record over several lines with it, a vCard given as records,
# and a model name that differs from a configured one in case or by a
# letter or two. Each error line stays as it was; the hint is one line more.
set -u
PIMCONV=$1
ROOT=$2
. "$ROOT/tests/cli/lib/common.bash"
printf '{"firstName": "A"}\n{"firstName": "B"}\n' >"$TMP/book.jsonl"
printf '[{"firstName": "A"},\n {"firstName": "B"}]\n' >"$TMP/array.json"
printf '{\n  "firstName": "A"\n}\n' >"$TMP/one.json"
printf '{"firstName": "A"}\nx\n' >"$TMP/garbage.json"
printf '\xEF\xBB\xBFbegin:vcard\r\nVERSION:2.1\r\nN:Berg;Anna\r\nEND:VCARD\r\n' >"$TMP/card.vcf"

# hinted STATUS "ERROR LINE" "HINT LINE" -- ARGS: stderr is exactly the
# two lines (the hint line empty: only the error line).
hinted() {
  local want=$1 line=$2 hint=$3; shift 4
  run "$@"
  { [ -z "$line" ] || printf '%s\n' "$line"; [ -z "$hint" ] || printf '%s\n' "$hint"; } >"$TMP/want"
  if [ "$rc" != "$want" ] || ! cmp -s "$TMP/want" "$TMP/err"; then
    echo "FAIL: pimconv $* -> status $rc (want $want), stderr:"; cat "$TMP/err"; echo "want:"; cat "$TMP/want"; fail=1
  fi
}
M="--config $CFG --model Demo-F4"
B=$TMP/book.jsonl A=$TMP/array.json O=$TMP/one.json G=$TMP/garbage.json V=$TMP/card.vcf
# shellcheck disable=SC2086
{
hinted 2 "pimconv: $B: line 2, column 1: not valid JSON" \
  "pimconv: $B: did you mean --jsonl? The input looks like JSON Lines, one record per line" -- export --type contact $M "$B"
hinted 2 "pimconv: $B: line 2, column 1: not valid JSON" \
  "pimconv: $B: did you mean --jsonl? The input looks like JSON Lines, one record per line" -- \
  check --type contact --config "$CFG" --to-model Demo-F4 "$B"
hinted 2 "pimconv: $B: line 2, column 1: not valid JSON" \
  "pimconv: $B: did you mean --jsonl? The input looks like JSON Lines, one record per line" -- \
  models --config "$CFG" --rank --to-devinf "$ROOT/config/devinf-phone-1.1.xml" "$B"
hinted 2 "pimconv: $A: line 1, column 21: not valid JSON" \
  "pimconv: $A: did you mean to leave out --jsonl? The input is a JSON array, not one record per line" -- \
  export --type contact $M --jsonl "$A"
hinted 2 "pimconv: $O: line 1, column 2: not valid JSON" \
  "pimconv: $O: did you mean to leave out --jsonl? The input is a record over several lines, not one record per line" -- \
  export --type contact $M --jsonl "$O"
hinted 2 "pimconv: $V: line 1, column 4: not valid JSON" \
  "pimconv: $V: did you mean pimconv import? The input is a phone text (begin:vcard), not records" -- \
  export --type contact $M --jsonl "$V"
hinted 2 "pimconv: $V: line 2, column 1: not valid JSON" \
  "pimconv: $V: did you mean pimconv import? The input is a phone text (begin:vcard), not records" -- \
  export --type contact $M "$V"
# Nothing more likely: no hint.
hinted 2 "pimconv: $G: line 2, column 1: not valid JSON" "" -- export --type contact $M "$G"
}
# And the right option takes each.
expect 0 "" -- export --type contact --config "$CFG" --model Demo-F4 --jsonl "$B"
expect 0 "" -- export --type contact --config "$CFG" --model Demo-F4 "$A"

# A model name near a configured one: an error with the name when the
# family comes from the catalogue, a warning when --family is given.
hinted 2 'pimconv: --model: "demo-f4" is not in the configuration'"'"'s "models"; did you mean "Demo-F4"?' "" -- \
  import --type contact --config "$CFG" --model demo-f4 "$V"
hinted 2 'pimconv: --to-model: "Sample-ShortNam" is not in the configuration'"'"'s "models"; did you mean "Sample-ShortName"?' "" -- \
  check --type contact --config "$CFG" --to-model Sample-ShortNam "$ROOT/examples/contact.json"
hinted 2 'pimconv: --from-model: "Demo-F44" is not in the configuration'"'"'s "models"; did you mean "Demo-F4"?' "" -- \
  convert --type contact --config "$CFG" --from-model Demo-F44 --to-model Demo-F4 "$V"
hinted 0 'pimconv: warning: model "Generik" is not in the configuration'"'"'s "models"; did you mean "Generic"?' "" -- \
  import --type contact --config "$CFG" --family PHONE_FAMILY_3 --model Generik "$V"
# Too far from every name, or a name of its own: no hint.
hinted 2 'pimconv: --model: "Acme-P100" is not in the configuration'"'"'s "models"; give --family' "" -- \
  import --type contact --config "$CFG" --model Acme-P100 "$V"
hinted 0 "" "" -- import --type contact --config "$CFG" --family PHONE_FAMILY_0 --model New-Phone "$V"
exit $fail
