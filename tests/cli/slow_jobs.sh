#!/usr/bin/env bash
# Every command of the other tool scripts again with -j 1, -j 2 and -j 8:
# the same output, the same messages in the same order and the same status
# whatever the number of threads, failures and limits included.
set -u
PIMCONV=$1
ROOT=$2
. "$ROOT/tests/cli/lib/common.bash"
# corpus.sh runs thousands of commands on one item or a few; the corpus is
# replayed below as whole backups instead, where many items are in flight.
for script in "$ROOT"/tests/cli/*.sh; do
  case "$(basename "$script")" in slow_* | install.sh | help.sh | demo.sh | corpus.sh) continue ;; esac
  if ! PIMCONV_REPLAY_JOBS="1 2 8" bash "$script" "$PIMCONV" "$ROOT" </dev/null >"$TMP/log" 2>&1; then
    echo "FAIL: $(basename "$script") across -j:"; grep FAIL "$TMP/log" | head -20; fail=1
  fi
done

# The corpus joined into backups of many items, as stored and with CR LF.
if [ -d "$CORPUS" ]; then
  export PIMCONV_REPLAY_JOBS="1 2 8"
  for f in "$CORPUS"/vcard21/*; do cat "$f"; crlf "$f"; done >"$TMP/cards.vcf"
  for f in "$CORPUS"/vcal10/*; do cat "$f"; crlf "$f"; done >"$TMP/calendars.vcs"
  PHONE=(--config "$CFG" --model Demo-F4)
  for type in contact event task; do
    file=$TMP/calendars.vcs
    [ $type = contact ] && file=$TMP/cards.vcf
    run import --type $type "${PHONE[@]}" --report "$file"
    cp "$TMP/out" "$TMP/records.json"
    run import --type $type --config "$CFG" --profile "$ROOT/config/profiles/example-p.json" --jsonl "$file"
    run export --type $type --config "$CFG" --family PHONE_MODEL_HSP --model Hsp "$TMP/records.json"
    run convert --type $type --config "$CFG" --from-model Demo-F4 --to-family PHONE_FAMILY_0 --to-model Plain-0 "$file"
    run check --type $type --config "$CFG" --text --from-model Demo-F4 --to-model Sample-ShortName "$file"
    run check --type $type --config "$CFG" --json --to-profile "$ROOT/config/profiles/example-0.json" "$TMP/records.json"
  done
fi
exit $fail
