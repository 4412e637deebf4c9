#!/usr/bin/env bash
# pimconv import --type contact on a phone backup of three vCards whose
# middle one has an empty parameter: all three come out as records, the
# middle one's number read as an untyped (voice) number, and the status is 0.
set -u
PIMCONV=$1
ROOT=$2
. "$ROOT/tests/cli/lib/common.bash"
cd "$ROOT" || exit 1

FIX=tests/fixtures/contact/reader
# The empty parameter of the middle card ("TEL;:") is skipped: every card
# converts, and the number is the middle card's primary phone.
expect 0 "" -- import --type contact --config "$CFG" --model Sample-Department "$FIX/backup-broken-middle.vcf"
[ ! -s "$TMP/err" ] || { echo "FAIL: error output"; cat "$TMP/err"; fail=1; }
same "records" "$FIX/backup-broken-middle.json" "$TMP/out"
exit $fail
