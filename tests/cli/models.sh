#!/usr/bin/env bash
# pimconv models: the catalogue of config/example.json as a table and as
# JSON, its filters, and --rank: every model and every family tried for a
# phone's DevInf, whose totals must be those check gives for each, in the
# order the README states.
set -u
PIMCONV=$1
ROOT=$2
. "$ROOT/tests/cli/lib/common.bash"
BOOK=$ROOT/tests/fixtures/tools/phonebook.json

# The table: a header, then one model a line in the catalogue's order.
expect 0 "" -- models --config "$CFG"
head -1 "$TMP/out" | grep -qE '^MODEL +FAMILY +ORDERED E-MAIL +GROUPS AND PREDICATES +DEVINF NAMES$' ||
  { echo "FAIL: models header: $(head -1 "$TMP/out")"; fail=1; }
grep -qE '^Demo-F4 +PHONE_FAMILY_4 +0 +- +"Example Example-4A"$' "$TMP/out" || { echo "FAIL: models: Demo-F4 row"; fail=1; }
grep -qE '^Sample-WorkUrlFamily4 +PHONE_FAMILY_4 +0 +ExtendedCardModels, WorkUrlFamily4Models +-$' "$TMP/out" ||
  { echo "FAIL: models: a model in two groups"; fail=1; }
tail -n +2 "$TMP/out" | awk '{print $1}' >"$TMP/names"
python3 -c 'import json,sys; [print(m["name"]) for m in json.load(open(sys.argv[1]))["models"]]' "$CFG" >"$TMP/want"
same "models: every model of the catalogue, in its order" "$TMP/want" "$TMP/names"

# JSON: the same models with what holds for each, as the configuration says.
expect 0 "" -- models --config "$CFG" --json
python3 - "$CFG" "$TMP/out" <<'PY' || fail=1
import json, sys
config = json.load(open(sys.argv[1]))
got = json.load(open(sys.argv[2]))
ok = got["configuration"] == sys.argv[1]
for want, m in zip(config["models"], got["models"]):
    groups = [k for k, v in config["groups"].items() if want["name"] in v]
    predicates = [k for k, v in config["predicates"].items() if want["name"] in v]
    row = {"name": want["name"], "family": want["family"], "orderedEmail": want["orderedEmail"],
           "devinfNames": want.get("devinfNames", []), "groups": sorted(groups), "predicates": sorted(predicates)}
    m = dict(m, groups=sorted(m["groups"]), predicates=sorted(m["predicates"]))
    if m != row:
        ok = False
        print("FAIL: models --json: %s, want %s" % (m, row))
if len(got["models"]) != len(config["models"]):
    ok = False
    print("FAIL: models --json: %d models, want %d" % (len(got["models"]), len(config["models"])))
sys.exit(0 if ok else 1)
PY

# Filters: by family, by group or predicate, both at once: the catalogue's
# models the configuration lists there, in the catalogue's order.
# selected FAMILY-OR-EMPTY KEY: those names, one a line.
selected() {
  python3 - "$CFG" "$1" "$2" <<'PY'
import json, sys
config, family, key = json.load(open(sys.argv[1])), sys.argv[2], sys.argv[3]
listed = config["groups"].get(key, config["predicates"].get(key, []))
for m in config["models"]:
    if m["name"] in listed and family in ("", m["family"]):
        print(m["name"])
PY
}
expect 0 "" -- models --config "$CFG" --group IsUseUTCA
tail -n +2 "$TMP/out" | awk '{print $1}' >"$TMP/names"
selected "" IsUseUTCA >"$TMP/want"
same "models --group IsUseUTCA" "$TMP/want" "$TMP/names"
expect 0 "" -- models --config "$CFG" --family 0x50003 --group DepartmentModels
tail -n +2 "$TMP/out" | awk '{print $1}' >"$TMP/names"
selected PHONE_FAMILY_3 DepartmentModels >"$TMP/want"
same "models --family 0x50003 --group DepartmentModels" "$TMP/want" "$TMP/names"
grep -qx Generic "$TMP/names" || { echo "FAIL: models --family --group: Generic not listed"; fail=1; }
expect 0 "" -- models --config "$CFG" --family PHONE_MODEL_HSP --json
python3 -c 'import json,sys; m=json.load(open(sys.argv[1]))["models"]; sys.exit(0 if [x["name"] for x in m]==["Demo-HSP"] else 1)' \
  "$TMP/out" || { echo "FAIL: models --family PHONE_MODEL_HSP --json"; cat "$TMP/out"; fail=1; }
expect 0 "" -- models --config "$CFG" --group ShortNameModels --family PHONE_FAMILY_0
[ "$(cat "$TMP/out")" = "no models of that kind in $CFG" ] || { echo "FAIL: models: none selected"; cat "$TMP/out"; fail=1; }
expect 2 'pimconv: --group: "ShortName" is neither a group nor a predicate' -- models --config "$CFG" --group ShortName
expect 2 'pimconv: --family: unknown family "PHONE_FAMILY_9"' -- models --config "$CFG" --family PHONE_FAMILY_9
expect 2 'pimconv: models: --to-devinf, --to-profile and records go with --rank' -- \
  models --config "$CFG" --to-devinf "$ROOT/config/devinf-phone-1.1.xml"
expect 2 'pimconv: --rank: needs the phone: --to-devinf FILE or --to-profile FILE' -- models --config "$CFG" --rank "$BOOK"

# The ranking against check on a few rows of one DevInf here
# (slow_models_rank.sh takes every row, and more DevInf files).
. "$ROOT/tests/cli/lib/rank.bash"
rank_against_check "$ROOT/config/devinf-phone-1.1.xml" 0

# The model the DevInf names (its Man and Mod in devinfNames) is marked.
expect 0 "" -- models --config "$CFG" --rank --to-devinf "$ROOT/config/devinf-phone-1.1.xml" "$BOOK"
head -2 "$TMP/out" >"$TMP/head"
printf '%s\n' "$ROOT/config/devinf-phone-1.1.xml: Man \"Example\", Mod \"Example-4A\"" "records: 4 of $BOOK" >"$TMP/want"
same "rank: the DevInf's names and the records" "$TMP/want" "$TMP/head"
grep -qE '^[0-9]+ +Demo-F4 +PHONE_FAMILY_4 .* named by the DevInf$' "$TMP/out" || { echo "FAIL: rank: Demo-F4 not marked"; fail=1; }
[ "$(grep -c 'named by the DevInf$' "$TMP/out")" = 1 ] || { echo "FAIL: rank: more than one model marked"; fail=1; }
grep -qx 'best: --to-model Sample-ExtendedCard' "$TMP/out" || { echo "FAIL: rank: best line"; tail -3 "$TMP/out"; fail=1; }
grep -qx 'named by the DevInf: --to-model Demo-F4' "$TMP/out" || { echo "FAIL: rank: named line"; fail=1; }
expect 0 "" -- models --config "$CFG" --rank --to-devinf "$ROOT/config/devinf-phone-1.2-syncml.xml" --json "$BOOK"
python3 -c 'import json,sys; d=json.load(open(sys.argv[1])); m=[r["model"] for r in d["ranking"] if r["devinfMatch"]]
sys.exit(0 if m==["Demo-HSP"] and d["devinf"]=={"man":"Example","mod":"Example-H"} else 1)' "$TMP/out" ||
  { echo "FAIL: rank: the 1.2 DevInf names Demo-HSP"; fail=1; }

# Without records: a sample record of the type with every member set, for
# every type; a device profile instead of a DevInf.
for type in contact event task memo; do
  expect 0 "" -- models --config "$CFG" --rank --type "$type" --tz Europe/Berlin --to-devinf "$ROOT/config/capability-full.xml" --json
  python3 - "$TMP/out" "$type" <<'PY' || fail=1
import json, sys
d = json.load(open(sys.argv[1]))
first = d["ranking"][0]
if d["records"] != "sample" or first["items"] != 1 or first["notConverted"] != 0 or first["fieldsSent"] < 1:
    print("FAIL: rank with the sample %s: %s" % (sys.argv[2], first)); sys.exit(1)
PY
done
expect 0 "" -- models --config "$CFG" --rank --to-devinf "$ROOT/config/capability-full.xml"
grep -qx 'records: a sample contact with every member set' "$TMP/out" || { echo "FAIL: rank: sample line"; fail=1; }
expect 0 "" -- models --config "$CFG" --rank --to-profile "$ROOT/config/profiles/example-0.json" "$BOOK"
grep -q '^best: --to-' "$TMP/out" || { echo "FAIL: rank with a profile"; cat "$TMP/out"; fail=1; }
expect 2 "pimconv: $TMP/none.xml: cannot be read" -- models --config "$CFG" --rank --to-devinf "$TMP/none.xml" "$BOOK"
printf '[{"firstName": 5}]' >"$TMP/bad.json"
expect 2 'pimconv: ' -- models --config "$CFG" --rank --to-devinf "$ROOT/config/capability-full.xml" "$TMP/bad.json"

# Without --config: the data directory's example.json, named by --verbose
# for each phone; a configuration given is named as it is.
env -u PIMCONV_DATA_DIR "$PIMCONV" models --verbose >"$TMP/out" 2>"$TMP/err"
[ "$(cat "$TMP/err")" = "pimconv: configuration: $ROOT/config/example.json (the default; --config names another)" ] ||
  { echo "FAIL: models --verbose without --config"; cat "$TMP/err"; fail=1; }
cp "$CFG" "$TMP/mine.json"
expect 0 "" -- check --type contact --config "$TMP/mine.json" --from-model Demo-F4 --to-model Generic -v "$ROOT/examples/contact.vcf"
printf 'pimconv: configuration of the source phone: %s\npimconv: configuration of the target phone: %s\n' "$TMP/mine.json" \
  "$TMP/mine.json" >"$TMP/want"
same "check -v names both phones' configuration" "$TMP/want" "$TMP/err"
expect 0 "" -- import --type contact --model Generic "$ROOT/examples/contact.vcf"
grep -q '"department": "Design"' "$TMP/out" || { echo "FAIL: import --model Generic without --config"; head -30 "$TMP/out"; fail=1; }

# Every command's --help names models.
for cmd in "" export import convert check demo models; do
  # shellcheck disable=SC2086
  expect 0 "" -- $cmd --help
  grep -q 'pimconv models' "$TMP/out" || { echo "FAIL: pimconv $cmd --help does not name pimconv models"; fail=1; }
done
exit $fail
