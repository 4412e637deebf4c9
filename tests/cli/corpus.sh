#!/usr/bin/env bash
# Every command on the real phone texts of the shared corpus, as stored and
# with CR LF line ends: status 0 or 1 (never a crash, a hang or a sanitizer
# report), and import always writes a JSON array. Skipped without the corpus.
set -u
PIMCONV=$1
ROOT=$2
. "$ROOT/tests/cli/lib/common.bash"
needs_corpus
P0=$ROOT/config/profiles/example-0.json
PP=$ROOT/config/profiles/example-p.json
PHONES=("--model Demo-F4" "--family PHONE_FAMILY_0 --model Plain-0" "--family PHONE_MODEL_HSP --model Hsp"
        "--profile $PP" "--family PHONE_FAMILY_0 --model Profile-0 --profile $P0")

# survives WHAT ARGS...: status 0 or 1.
survives() {
  local what=$1; shift
  run "$@"
  case $rc in
    0|1) ;;
    *) echo "FAIL: $what: pimconv $* -> status $rc"; head -5 "$TMP/err"; fail=1 ;;
  esac
}

# all_commands TYPE FILE
all_commands() {
  local type=$1 file=$2 phone
  for phone in "${PHONES[@]}"; do
    # shellcheck disable=SC2086
    survives "import" import --type "$type" --config "$CFG" $phone "$file"
    # The array's bounds only: the schema test validates the records.
    # A file without an item of the type gives an empty one.
    [ "$(head -c1 "$TMP/out")" = "[" ] && { [ "$(tail -n1 "$TMP/out")" = "]" ] || [ "$(cat "$TMP/out")" = "[]" ]; } ||
      { echo "FAIL: import of $file ($phone) did not write a JSON array"; fail=1; }
  done
  survives "convert" convert --type "$type" --config "$CFG" --from-model Demo-F4 --to-profile "$PP" "$file"
  survives "convert" convert --type "$type" --config "$CFG" --from-profile "$PP" --to-family PHONE_MODEL_HSP --to-model Hsp "$file"
  survives "check" check --type "$type" --config "$CFG" --text --from-model Demo-F4 --to-family PHONE_FAMILY_2 --to-model Sample-ShortName "$file"
  survives "check --json" check --type "$type" --config "$CFG" --text --json --from-family PHONE_FAMILY_0 --from-model Plain-0 --to-profile "$P0" "$file"
}

for f in "$CORPUS"/vcard21/* "$CORPUS"/vcal10/* "$CORPUS"/other/*; do
  [ -f "$f" ] || continue
  case $f in
    *.vcf) types="contact" ;;
    *.vnt) types="memo" ;;
    *.xml) continue ;;
    *) types="event task" ;;
  esac
  crlf "$f" >"$TMP/crlf"
  for type in $types; do
    all_commands "$type" "$f"
    all_commands "$type" "$TMP/crlf"
  done
done

# Phones described by real DevInf documents: export and check the examples
# for each; a document without a usable DevInf is a usage error (2).
for d in "$CORPUS"/devinf/* "$CORPUS"/other/*.xml; do
  for type in contact event task; do
    run export --type "$type" --config "$CFG" --model Demo-F4 --devinf "$d" "$ROOT/examples/$type.json"
    case $rc in
      0|1) survives "check with $d" check --type "$type" --config "$CFG" --to-model Demo-F4 --to-devinf "$d" "$ROOT/examples/$type.json" ;;
      2) grep -qF "$d" "$TMP/err" || { echo "FAIL: DevInf error does not name $d"; cat "$TMP/err"; fail=1; } ;;
      *) echo "FAIL: export with $d -> $rc"; fail=1 ;;
    esac
  done
done
exit $fail
