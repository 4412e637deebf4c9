#!/usr/bin/env bash
# The Generic model of config/example.json loses the least of texts no
# particular phone wrote, reading them and writing them back:
# - reading: no family's plain model and no family-3 model with one more
#   group or predicate leaves fewer lines unread (import --report);
# - the round trip (import, export, import with the same model): no group or
#   predicate added to Generic, or taken from it, keeps more members without
#   leaving more lines unread; and every event's end and the department come
#   back.
# Measured over the phone texts of the shared corpus and our fixtures in
# tests/fixtures/generic (the corpus holds no department and few event
# categories of its own). Prints both figures. Skipped without the corpus. A
# measurement, not a sanitizer check: it runs in the normal build only (Slow...).
set -u
PIMCONV=$1
ROOT=$2
. "$ROOT/tests/cli/lib/common.bash"
needs_corpus
# Union groups are not chosen on their own: the loader keeps them equal to
# the union of their parts, so they move with those.
mapfile -t candidates < <(python3 - "$CFG" <<'PY'
import json, sys
c = json.load(open(sys.argv[1]))
unions = {"PhoneticNameModels", "TypedUrlModels", "TaskDateModels"}
with_union = {"TaskLocalDateModels": "TaskDateModels", "TaskMidnightDateModels": "TaskDateModels"}
print("Generic")
for fam in ["0", "1", "2", "3", "4", "5"]:
    print("@PHONE_FAMILY_" + fam)
print("@PHONE_MODEL_HSP")
for kind in ("groups", "predicates"):
    for g, members in c[kind].items():
        if g in unions:
            continue
        print("@PHONE_FAMILY_3+" + g)
        step = g + ("+" + with_union[g] if g in with_union else "")
        print(("Generic-" if "Generic" in members else "Generic+") + step)
PY
)
python3 "$ROOT/tests/cli/lib/generic_model.py" "$PIMCONV" "$CFG" \
  "$CORPUS/vcard21:$CORPUS/vcal10:$ROOT/tests/fixtures/generic" "$TMP/measured.json" "${candidates[@]}" || exit 1
python3 - "$TMP/measured.json" <<'PY' || fail=1
import json, sys
r = json.load(open(sys.argv[1]))
g = r["Generic"]
print(f"Generic: {g['unread']} lines not read; the round trip keeps {g['kept']} of {g['members']} members")
print("what the round trip does not keep:", ", ".join(f"{k} {n}" for k, n in g["lost"].items()) or "nothing")
bad = False
for name, m in sorted(r.items()):
    if name.startswith("@") and m["unread"] < g["unread"]:
        print(f"FAIL: {name} leaves {m['unread']} lines unread, Generic {g['unread']}")
        bad = True
    if name.startswith("Generic") and name != "Generic" and m["unread"] <= g["unread"] and m["kept"] > g["kept"]:
        print(f"FAIL: {name} keeps {m['kept']} members, Generic {g['kept']}")
        bad = True
for member in ("event end", "contact department"):
    if member in g["lost"]:
        print(f"FAIL: the round trip loses {g['lost'][member]} of {member}")
        bad = True
sys.exit(1 if bad else 0)
PY
exit $fail
