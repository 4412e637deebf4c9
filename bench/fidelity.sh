#!/usr/bin/env bash
# Output of two builds of pimconv side by side: every model of the example
# configuration (and the example profile) imports and round-trips the
# generated corpus and the phone corpus, and the two outputs must be the
# same bytes. Speed work is checked with it: an optimisation must not change
# a byte of any text or a field of any record.
# usage: fidelity.sh OLD-PIMCONV NEW-PIMCONV SOURCE-DIR [CORPUS-GENERATOR] [COUNT]
set -uo pipefail
OLD=$1
NEW=$2
SRC=$3
GEN=${4:-}
COUNT=${5:-300}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
CONFIG=$SRC/config/example.json
INPUTS=()
if [ -n "$GEN" ]; then
  "$GEN" "$WORK" 7 "$COUNT"
  INPUTS+=("$WORK/contacts.vcf" "$WORK/events.vcs")
fi
# The phone corpus as one file of cards and one of calendars, as stored and
# with CR LF line ends.
CORPUS=${PIMCONV_CORPUS_DIR:-$SRC/../shared/corpus}
if [ -d "$CORPUS" ]; then
  for kind in vcard21:vcf vcal10:vcs; do
    dir=${kind%%:*} ext=${kind##*:}
    find "$CORPUS/$dir" -type f | sort | while IFS= read -r f; do cat "$f"; echo; done >"$WORK/phones.$ext"
    sed 's/\r*$/\r/' "$WORK/phones.$ext" >"$WORK/phones-crlf.$ext"
    INPUTS+=("$WORK/phones.$ext" "$WORK/phones-crlf.$ext")
  done
fi
MODELS=$(python3 -c "import json,sys; print('\n'.join(m['name'] for m in json.load(open(sys.argv[1]))['models']))" "$CONFIG")

differ=0
runs=0
compare() {  # label, arguments...
  local label=$1; shift
  "$OLD" "$@" >"$WORK/old.out" 2>"$WORK/old.err"; local rold=$?
  "$NEW" "$@" >"$WORK/new.out" 2>"$WORK/new.err"; local rnew=$?
  runs=$((runs + 1))
  if [ $rold != $rnew ] || ! cmp -s "$WORK/old.out" "$WORK/new.out" || ! cmp -s "$WORK/old.err" "$WORK/new.err"; then
    echo "DIFFERENT: $label (exit $rold / $rnew)"
    diff "$WORK/old.out" "$WORK/new.out" | head -5
    differ=$((differ + 1))
  fi
}
for input in "${INPUTS[@]}"; do
  case $input in *.vcf) types="contact" ;; *) types="event task" ;; esac
  for type in $types; do
    for model in $MODELS; do
      compare "import $type $model $(basename "$input")" import -q --type "$type" --config "$CONFIG" --model "$model" \
        --tz Europe/Berlin --now 2025-03-30T01:30:00 "$input"
      compare "convert $type $model $(basename "$input")" convert -q --type "$type" --config "$CONFIG" \
        --from-model "$model" --to-model "$model" --tz America/New_York --now 2025-11-02T01:30:00 "$input"
    done
    compare "profile $type $(basename "$input")" convert -q --type "$type" --config "$CONFIG" \
      --from-profile "$SRC/config/profiles/example-p.json" --from-family PHONE_FAMILY_4 --to-model Demo-F4 "$input"
  done
done
echo "$runs runs, $differ different"
[ $differ = 0 ]
