#!/usr/bin/env bash
# pimconv export --type contact on a JSON array of three records (the last
# one empty): one vCard per record, in record order, for a family-4 phone,
# an extended-card phone and an HSP phone with the default capability, and
# for a general-layout phone with a DevInf that declares little.
set -u
PIMCONV=$1
ROOT=$2
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
fail=0
cd "$ROOT" || exit 1

FIX=tests/fixtures/contact/writer
CFG=config/example.json

# export EXPECTED-FILE ARGS...
check() {
  local want=$1; shift
  "$PIMCONV" export --type contact --config "$CFG" "$@" "$FIX/export-records.json" >"$TMP/out" 2>"$TMP/err"
  local status=$?
  [ "$status" = 0 ] || { echo "FAIL: $* -> status $status (want 0)"; cat "$TMP/err"; fail=1; }
  [ ! -s "$TMP/err" ] || { echo "FAIL: $* -> error output"; cat "$TMP/err"; fail=1; }
  cmp -s "$FIX/$want" "$TMP/out" || { echo "FAIL: $* -> text differs from $want"; diff -u "$FIX/$want" "$TMP/out"; fail=1; }
}

check export-family4.vcf --model Demo-F4
check export-extended-card.vcf --model Sample-ExtendedCard
check export-hsp.vcf --model Demo-HSP
check export-devinf.vcf --model Demo-F2 --devinf "$FIX/export-devinf.xml"

# A single record (not an array) gives one vCard: the first of the array's.
sed -n '2,13p' "$FIX/export-records.json" | sed 's/},$/}/' >"$TMP/one.json"
"$PIMCONV" export --type contact --config "$CFG" --model Demo-F4 "$TMP/one.json" >"$TMP/one.vcf" 2>"$TMP/err"
status=$?
[ "$status" = 0 ] || { echo "FAIL: single record -> status $status"; cat "$TMP/err"; fail=1; }
awk '{print} /^END:VCARD/{exit}' "$FIX/export-family4.vcf" >"$TMP/one.want"
cmp -s "$TMP/one.want" "$TMP/one.vcf" || { echo "FAIL: single record"; diff -u "$TMP/one.want" "$TMP/one.vcf"; fail=1; }
exit $fail
