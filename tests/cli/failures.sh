#!/usr/bin/env bash
# Every failure class of pimconv with its status and its one line: input
# without an item of the type (1, an empty array), a directory or an
# unreadable input (2), failed reads and writes (2), lines past the limit,
# settings files past 64 MB, and the option parser's errors, all starting
# with "pimconv:".
set -u
PIMCONV=$1
ROOT=$2
. "$ROOT/tests/cli/lib/common.bash"
PHONE=(--config "$CFG" --model Demo-F4)
E=$ROOT/examples

# exactly STATUS STDOUT STDERR -- ARGS...: the whole output and error text.
exactly() {
  local want=$1 out=$2 err=$3; shift 4
  run "$@"
  if [ "$rc" != "$want" ] || [ "$(cat "$TMP/out")" != "$out" ] || [ "$(cat "$TMP/err")" != "$err" ]; then
    echo "FAIL: pimconv $* -> status $rc (want $want), stdout/stderr:"; cat "$TMP/out" "$TMP/err"
    echo "want stderr: $err"; fail=1
  fi
}

# No item of the requested kind: named, status 1, an empty array.
: >"$TMP/empty.txt"
head -c 3000 "$PIMCONV" >"$TMP/binary"
exactly 1 "[]" "pimconv: $TMP/empty.txt: no vCard in the input (no BEGIN:VCARD line)" -- import --type contact "${PHONE[@]}" "$TMP/empty.txt"
exactly 1 "[]" "pimconv: $TMP/binary: no vCard in the input (no BEGIN:VCARD line)" -- import --type contact "${PHONE[@]}" "$TMP/binary"
exactly 1 "[]" "pimconv: $E/contact.json: no event in the input (no BEGIN:VEVENT line)" -- import --type event "${PHONE[@]}" "$E/contact.json"
exactly 1 "[]" "pimconv: $E/contact.vcf: no event in the input (no BEGIN:VEVENT line)" -- import --type event "${PHONE[@]}" "$E/contact.vcf"
exactly 1 "[]" "pimconv: $E/event.vcs: skipped 1 VEVENT (not of --type task)
pimconv: $E/event.vcs: no task in the input (no BEGIN:VTODO line)" -- import --type task "${PHONE[@]}" "$E/event.vcs"
exactly 1 "[]" "pimconv: $TMP/empty.txt: no memo in the input" -- import --type memo "${PHONE[@]}" "$TMP/empty.txt"
exactly 1 "" "pimconv: $TMP/empty.txt: no vCard in the input (no BEGIN:VCARD line)" -- convert --type contact --config "$CFG" --from-model Demo-F4 --to-model Demo-F4 "$TMP/empty.txt"

# A directory, a missing file and a closed standard input, for every type: status 2.
for type in contact event task memo; do
  exactly 2 "" "pimconv: $TMP: is a directory" -- import --type "$type" "${PHONE[@]}" "$TMP"
  exactly 2 "" "pimconv: $TMP: is a directory" -- export --type "$type" "${PHONE[@]}" "$TMP"
  exactly 2 "" "pimconv: $TMP: is a directory" -- check --type "$type" --config "$CFG" --to-model Demo-F4 "$TMP"
  exactly 2 "" "pimconv: $TMP/none: cannot read (No such file or directory)" -- import --type "$type" "${PHONE[@]}" "$TMP/none"
  timeout 60 "$PIMCONV" import --type "$type" "${PHONE[@]}" - <&- >"$TMP/out" 2>"$TMP/err"; rc=$?
  [ "$rc" = 2 ] && [ "$(cat "$TMP/err")" = "pimconv: <stdin>: cannot read (Bad file descriptor)" ] ||
    { echo "FAIL: import --type $type of a closed stdin -> $rc"; cat "$TMP/err"; fail=1; }
  timeout 60 "$PIMCONV" export --type "$type" "${PHONE[@]}" - <&- >"$TMP/out" 2>"$TMP/err"; rc=$?
  [ "$rc" = 2 ] && [ "$(cat "$TMP/err")" = "pimconv: <stdin>: cannot read (Bad file descriptor)" ] ||
    { echo "FAIL: export --type $type of a closed stdin -> $rc"; cat "$TMP/err"; fail=1; }
done

# A full disk and a closed pipe: one line, status 2.
for args in "import --type contact $E/contact.vcf --config $CFG --model Demo-F4" \
            "export --type event $E/event.json --config $CFG --model Demo-F4" "demo --root $ROOT"; do
  # shellcheck disable=SC2086
  timeout 60 "$PIMCONV" $args >/dev/full 2>"$TMP/err"; rc=$?
  [ "$rc" = 2 ] && [ "$(cat "$TMP/err")" = "pimconv: <stdout>: cannot write (No space left on device)" ] ||
    { echo "FAIL: $args >/dev/full -> $rc"; cat "$TMP/err"; fail=1; }
done
for i in $(seq 1 3000); do printf 'BEGIN:VCARD\r\nN:Name%d;A\r\nEND:VCARD\r\n' "$i"; done >"$TMP/many.vcf"
( timeout 60 "$PIMCONV" import --type contact "${PHONE[@]}" "$TMP/many.vcf" 2>"$TMP/err"; echo $? >"$TMP/rc" ) | head -c 10 >/dev/null
[ "$(cat "$TMP/rc")" = 2 ] && [ "$(cat "$TMP/err")" = "pimconv: <stdout>: cannot write (Broken pipe)" ] ||
  { echo "FAIL: closed pipe -> $(cat "$TMP/rc")"; cat "$TMP/err"; fail=1; }

# A line from /dev/zero is refused once it passes the limit.
exactly 1 "[]" "pimconv: /dev/zero: a line longer than 100000 bytes without its end; the rest of the input is not read (see --max-item-bytes)
pimconv: /dev/zero: no vCard in the input (no BEGIN:VCARD line)" -- import --type contact "${PHONE[@]}" --max-item-bytes 100000 /dev/zero
exactly 1 "[]" "pimconv: /dev/zero: item 0 (line 1): too large (more than 100000 bytes, the limit is 100000; see --max-item-bytes)" -- \
  import --type memo "${PHONE[@]}" --max-item-bytes 100000 /dev/zero
{ printf 'BEGIN:VCARD\r\nN:Zero;A\r\nNOTE:'; head -c 200000 /dev/zero; } | {
  timeout 60 "$PIMCONV" import --type contact "${PHONE[@]}" --max-item-bytes 100000 - >"$TMP/out" 2>"$TMP/err"; echo $? >"$TMP/rc"; }
[ "$(cat "$TMP/rc")" = 1 ] && grep -qF "pimconv: <stdin>: item 0 (line 1, BEGIN:VCARD): too large" "$TMP/err" ||
  { echo "FAIL: an endless line in an item"; cat "$TMP/err"; fail=1; }

# Settings files past 64 MB are refused before they are parsed.
truncate -s 65M "$TMP/big.json"
exactly 2 "" "pimconv: $TMP/big.json: larger than 64 MB, not read" -- import --type contact --config "$TMP/big.json" --model X "$E/contact.vcf"
exactly 2 "" "pimconv: $TMP/big.json: larger than 64 MB, not read" -- import --type contact --family PHONE_FAMILY_4 --profile "$TMP/big.json" "$E/contact.vcf"
exactly 2 "" "pimconv: $TMP/big.json: larger than 64 MB, not read" -- import --type contact --family PHONE_FAMILY_4 --devinf "$TMP/big.json" "$E/contact.vcf"
exactly 2 "" "pimconv: /dev/zero: larger than 64 MB, not read" -- import --type contact --config /dev/zero --model X "$E/contact.vcf"

# The option parser: every line ours, the option named.
exactly 2 "" 'pimconv: unknown command "frobnicate" (commands: export, import, convert, check, models, demo)' -- frobnicate --type contact
exactly 2 "" 'pimconv: --type: needs a value ("--config" is an option)' -- import --type --config "$CFG" "$E/contact.vcf"
exactly 2 "" 'pimconv: --max-item-bytes: expected a positive number of bytes, not "lots"' -- import --type contact --max-item-bytes lots "$E/contact.vcf"
exactly 2 "" 'pimconv: --bogus: unknown option (see pimconv import --help)' -- import --type contact --bogus "$E/contact.vcf"
exactly 2 "" 'pimconv: --ordered-email: Value 7 not in range 0 to 1' -- import --type contact --ordered-email 7 "$E/contact.vcf"
run import --config "$CFG" "$E/contact.vcf"
[ "$rc" = 2 ] && grep -q '^pimconv: .*--type' "$TMP/err" && ! grep -qv '^pimconv: ' "$TMP/err" ||
  { echo "FAIL: missing --type"; cat "$TMP/err"; fail=1; }
exit $fail
