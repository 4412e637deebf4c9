#!/usr/bin/env bash
# The progress line: on a terminal only, for files with many items, never
# with --quiet and never when standard error is a file or a pipe.
set -u
PIMCONV=$1
ROOT=$2
. "$ROOT/tests/cli/lib/common.bash"

# 60 cards, the 0th to 59th.
for i in $(seq 0 59); do printf 'BEGIN:VCARD\r\nVERSION:2.1\r\nN:Name%d;A\r\nTEL;CELL:+4917100%d\r\nEND:VCARD\r\n' "$i" "$i"; done >"$TMP/many.vcf"
IMPORT=(import --type contact --config "$CFG" --model Demo-F4 "$TMP/many.vcf")

# Not a terminal: standard error holds nothing at all.
expect 0 "" -- "${IMPORT[@]}"
[ -s "$TMP/err" ] && { echo "FAIL: progress without a terminal:"; cat "$TMP/err"; fail=1; }
[ "$(grep -c '"firstName"' "$TMP/out")" = 60 ] || { echo "FAIL: 60 records"; fail=1; }

if ! command -v script >/dev/null; then
  echo "script(1) not installed: terminal cases skipped"
  exit $fail
fi
# On a terminal (script gives pimconv one; standard output goes to a file).
on_terminal() {
  script -qec "$(printf '%q ' "$PIMCONV" "$@") >$TMP/tty-out" /dev/null >"$TMP/tty" 2>&1
}
on_terminal "${IMPORT[@]}"
tr '\r' '\n' <"$TMP/tty" | grep -q '^pimconv: 60/60 items, [0-9-]* items/s, 0 failed' ||
  { echo "FAIL: no final progress line on a terminal:"; cat -v "$TMP/tty"; fail=1; }
[ "$(grep -c '"firstName"' "$TMP/tty-out")" = 60 ] || { echo "FAIL: records on a terminal"; fail=1; }

on_terminal "${IMPORT[@]}" --quiet
grep -q 'items/s' "$TMP/tty" && { echo "FAIL: progress with --quiet:"; cat -v "$TMP/tty"; fail=1; }

# Few items: no line.
on_terminal import --type contact --config "$CFG" --model Demo-F4 "$ROOT/examples/contact.vcf"
grep -q 'items/s' "$TMP/tty" && { echo "FAIL: progress for two items"; fail=1; }

# Failures are counted, and every error line stands on a line of its own.
on_terminal import --type contact --config "$CFG" --profile "$ROOT/config/profiles/example-0.json" "$TMP/many.vcf"
tr '\r' '\n' <"$TMP/tty" | grep -q '^pimconv: 60/60 items, [0-9-]* items/s, 60 failed' ||
  { echo "FAIL: failures in the progress line:"; cat -v "$TMP/tty"; fail=1; }
tr '\r' '\n' <"$TMP/tty" | sed 's/\x1b\[K//g' | grep -q '^pimconv: .*many.vcf: item 59 (line 296, BEGIN:VCARD): not converted' ||
  { echo "FAIL: error line mixed with the progress line:"; cat -v "$TMP/tty" | head; fail=1; }

# export and convert show it too.
run "${IMPORT[@]}"
cp "$TMP/out" "$TMP/many.json"
on_terminal export --type contact --config "$CFG" --model Demo-F4 "$TMP/many.json"
tr '\r' '\n' <"$TMP/tty" | grep -q '^pimconv: 60/60 items' || { echo "FAIL: export progress"; fail=1; }
on_terminal convert --type contact --config "$CFG" --from-model Demo-F4 --to-model Demo-F4 "$TMP/many.vcf"
tr '\r' '\n' <"$TMP/tty" | grep -q '^pimconv: 60/60 items' || { echo "FAIL: convert progress"; fail=1; }
exit $fail
