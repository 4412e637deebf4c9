#!/usr/bin/env bash
# pimconv models --rank against check: the phone book ranked for the DevInf
# files of config/ and of the shared corpus, and the models' totals compared
# with those check gives for each (every row for the first DevInf, some rows
# and every family for the others; in the normal build only).
set -u
PIMCONV=$1
ROOT=$2
. "$ROOT/tests/cli/lib/common.bash"
. "$ROOT/tests/cli/lib/rank.bash"
BOOK=$ROOT/tests/fixtures/tools/phonebook.json
rank_against_check "$ROOT/config/devinf-phone-1.1.xml" 1
rank_against_check "$ROOT/config/devinf-phone-1.2-syncml.xml" 0
if [ -d "$CORPUS" ]; then
  for f in "$CORPUS"/devinf/*; do
    # The DevInf files that describe a phone book.
    if grep -q '<DevInf' "$f" && grep -qiE 'x-vcard|text/vcard' "$f"; then rank_against_check "$f" 0; fi
  done
else
  echo "corpus $CORPUS absent: its DevInf files skipped"
fi
exit $fail
