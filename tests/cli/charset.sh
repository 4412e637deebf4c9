#!/usr/bin/env bash
# --charset: the charset of text that declares none and is not UTF-8. A
# Greek ISO-8859-7 and a Cyrillic KOI8-R phone book of our own read as
# Greek and Cyrillic with it, as Windows-1252 without it; convert and check
# take it as --from-charset (or --charset for both phones); an unknown name
# is a usage error.
set -u
PIMCONV=$1
ROOT=$2
. "$ROOT/tests/cli/lib/common.bash"
cd "$ROOT" || exit 1

FIX=tests/fixtures/tool
PHONE=(--config "$CFG" --model Generic)
has() {
  grep -qF -- "$2" "$TMP/out" || { echo "FAIL: $1: no $2 in"; cat "$TMP/out"; fail=1; }
}

expect 0 "" -- import --type contact "${PHONE[@]}" --charset ISO-8859-7 "$FIX/greek-iso-8859-7.vcf"
has greek '"lastName": "Παπαδοπούλου"'
has greek '"firstName": "Ελένη"'
has greek '"note": "Καλημέρα"'
# Without the setting the same bytes are Windows-1252.
expect 0 "" -- import --type contact "${PHONE[@]}" "$FIX/greek-iso-8859-7.vcf"
has windows-1252 '"lastName": "Ðáðáäïðïýëïõ"'
# Names in any case, as a CHARSET parameter gives them.
expect 0 "" -- import --type contact "${PHONE[@]}" --charset koi8-r "$FIX/cyrillic-koi8-r.vcf"
has cyrillic '"lastName": "Иванова"'
has cyrillic '"note": "Добрый день"'

# convert reads with the source phone's charset and writes UTF-8.
for opt in --from-charset --charset; do
  expect 0 "" -- convert --type contact --config "$CFG" --from-model Generic --to-model Generic $opt KOI8-R \
    "$FIX/cyrillic-koi8-r.vcf"
  cp "$TMP/out" "$TMP/converted.vcf"
  expect 0 "" -- import --type contact "${PHONE[@]}" "$TMP/converted.vcf"
  has "convert $opt" '"lastName": "Иванова"'
done
expect 0 "" -- check --type contact --config "$CFG" --from-model Generic --to-model Generic --from-charset KOI8-R \
  "$FIX/cyrillic-koi8-r.vcf"

expect 2 '--charset: unknown charset "NO-SUCH-CHARSET"' -- import --type contact "${PHONE[@]}" --charset NO-SUCH-CHARSET \
  "$FIX/greek-iso-8859-7.vcf"
[ ! -s "$TMP/out" ] || { echo "FAIL: output after an unknown charset"; fail=1; }
expect 2 '--from-charset: unknown charset "NO-SUCH-CHARSET"' -- convert --type contact --config "$CFG" \
  --from-model Generic --to-model Generic --from-charset NO-SUCH-CHARSET "$FIX/greek-iso-8859-7.vcf"
exit $fail
