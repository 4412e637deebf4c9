#!/usr/bin/env bash
# Items larger than --max-item-bytes are reported with their index and
# skipped; the others still convert, and the status says one failed.
set -u
PIMCONV=$1
ROOT=$2
. "$ROOT/tests/cli/lib/common.bash"

small='BEGIN:VCARD\r\nVERSION:2.1\r\nN:Small;Anna\r\nEND:VCARD\r\n'
{
  printf "$small"
  printf 'BEGIN:VCARD\r\nVERSION:2.1\r\nN:Big;Bert\r\nNOTE:'
  head -c 5000 /dev/zero | tr '\0' 'x'
  printf '\r\nEND:VCARD\r\n'
  printf "$small"
} >"$TMP/backup.vcf"
size=$(( $(wc -c <"$TMP/backup.vcf") - 2 * $(printf "$small" | wc -c) ))

expect 1 "pimconv: $TMP/backup.vcf: item 1 (line 5, BEGIN:VCARD): too large ($size bytes, the limit is 1000; see --max-item-bytes)" -- \
  import --type contact --family PHONE_FAMILY_4 --model X --max-item-bytes 1000 "$TMP/backup.vcf"
[ "$(grep -c '"lastName": "Small"' "$TMP/out")" = 2 ] || { echo "FAIL: the small items were not both converted"; fail=1; }

expect 1 "item 1 (line 5, BEGIN:VCARD): too large" -- \
  convert --type contact --from-family PHONE_FAMILY_4 --to-family PHONE_FAMILY_0 --max-item-bytes 1000 "$TMP/backup.vcf"
[ "$(grep -c '^BEGIN:VCARD' "$TMP/out")" = 2 ] || { echo "FAIL: convert did not write the small items"; fail=1; }

# Within the default limit every item converts, also from standard input.
expect 0 "" -- import --type contact --family PHONE_FAMILY_4 --model X "$TMP/backup.vcf"
grep -q '"lastName": "Big"' "$TMP/out" || { echo "FAIL: big item missing with the default limit"; fail=1; }
timeout 60 "$PIMCONV" import --type contact --family PHONE_FAMILY_4 --model X - <"$TMP/backup.vcf" >"$TMP/stdin.json" 2>&1
same "standard input reads as the file" "$TMP/out" "$TMP/stdin.json"
expect 2 "--max-item-bytes" -- import --type contact --family PHONE_FAMILY_4 --max-item-bytes 0 "$TMP/backup.vcf"
exit $fail
