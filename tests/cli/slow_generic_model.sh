#!/usr/bin/env bash
# The Generic model of config/example.json reads the most of texts no
# particular phone wrote: over the phone texts of the shared corpus, no
# family's plain model and no family-3 model with one more group or
# predicate leaves fewer lines unread (import --report). Prints the
# measurement. Skipped without the corpus. A measurement, not a sanitizer
# check: it runs in the normal build only (Slow...).
set -u
PIMCONV=$1
ROOT=$2
. "$ROOT/tests/cli/lib/common.bash"
needs_corpus
# The candidates: every family plain, and family 3 with each group or predicate.
python3 - "$CFG" "$TMP/cand.json" >"$TMP/names" <<'PY'
import json, sys
c = json.load(open(sys.argv[1]))
names = ["Generic"]
for fam in ["0", "1", "2", "3", "4", "5"]:
    name = "Plain-F" + fam
    c["models"].append({"name": name, "family": "PHONE_FAMILY_" + fam, "orderedEmail": 0})
    names.append(name)
c["models"].append({"name": "Plain-HSP", "family": "PHONE_MODEL_HSP", "orderedEmail": 0})
names.append("Plain-HSP")
for kind in ("groups", "predicates"):
    for g, members in c[kind].items():
        # Not a group of its own: the union of the slot e-mail groups.
        if g == "PhoneticNameModels":
            continue
        name = "F3-" + g
        c["models"].append({"name": name, "family": "PHONE_FAMILY_3", "orderedEmail": 0})
        members.append(name)
        names.append(name)
json.dump(c, open(sys.argv[2], "w"))
print("\n".join(names))
PY
# unread MODEL: lines not read over the corpus's vCards and vCalendars.
unread() {
  local n=0 k f t
  for f in "$CORPUS"/vcard21/* "$CORPUS"/vcal10/*; do
    case $f in *.vcf) types=contact ;; *) types="event task" ;; esac
    for t in $types; do
      k=$(timeout 120 "$PIMCONV" import -q --type "$t" --config "$TMP/cand.json" --model "$1" --report "$f" 2>&1 >/dev/null |
          grep -oE '[0-9]+ lines? not read' | cut -d' ' -f1)
      n=$((n + ${k:-0}))
    done
  done
  echo "$n"
}
while read -r m; do echo "$m $(unread "$m")" & sleep 0.05; [ $(jobs -r | wc -l) -ge 4 ] && wait -n; done <"$TMP/names" >"$TMP/measured"
wait
sort -k2,2n -k1,1 "$TMP/measured"
generic=$(awk '$1 == "Generic" {print $2}' "$TMP/measured")
[ -n "$generic" ] || { echo "FAIL: Generic not measured"; exit 1; }
awk -v g="$generic" '$2 < g {print "FAIL: " $1 " leaves " $2 " lines unread, Generic " g; bad=1} END {exit bad}' "$TMP/measured" || fail=1
exit $fail
