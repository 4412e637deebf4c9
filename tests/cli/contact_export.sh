#!/usr/bin/env bash
# pimconv export --type contact on a JSON array of three records (the last
# one empty): one vCard per record, in record order, for a family-4 phone,
# an extended-card phone and an HSP phone with the default capability, and
# for a general-layout phone with a DevInf that declares little.
set -u
PIMCONV=$1
ROOT=$2
. "$ROOT/tests/cli/lib/common.bash"
cd "$ROOT" || exit 1

FIX=tests/fixtures/contact/writer

# export EXPECTED-FILE ARGS...
check() {
  local want=$1; shift
  expect 0 "" -- export --type contact --config "$CFG" "$@" "$FIX/export-records.json"
  [ ! -s "$TMP/err" ] || { echo "FAIL: $* -> error output"; cat "$TMP/err"; fail=1; }
  same "$* -> text of $want" "$FIX/$want" "$TMP/out"
}

check export-family4.vcf --model Demo-F4
check export-extended-card.vcf --model Sample-ExtendedCard
check export-hsp.vcf --model Demo-HSP
check export-devinf.vcf --model Demo-F2 --devinf "$FIX/export-devinf.xml"

# A single record (not an array) gives one vCard: the first of the array's.
sed -n '2,13p' "$FIX/export-records.json" | sed 's/},$/}/' >"$TMP/one.json"
expect 0 "" -- export --type contact --config "$CFG" --model Demo-F4 "$TMP/one.json"
awk '{print} /^END:VCARD/{exit}' "$FIX/export-family4.vcf" >"$TMP/one.want"
same "single record" "$TMP/one.want" "$TMP/out"
exit $fail
