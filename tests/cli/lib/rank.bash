# rank_against_check DEVINF ALL: the ranking of the phone book $BOOK for the
# DevInf; each row's totals (every row with ALL=1, else the first four, the
# last and the families) are those check --json gives for that phone, and
# the rows stand in the README's order. Sourced after common.bash.
rank_against_check() {
  local devinf=$1 all=$2
  run models --config "$CFG" --rank --to-devinf "$devinf" --json "$BOOK"
  [ "$rc" = 0 ] || { echo "FAIL: models --rank --to-devinf $devinf -> $rc"; cat "$TMP/err"; fail=1; return; }
  cp "$TMP/out" "$TMP/rank.json"
  python3 - "$TMP/rank.json" "$all" >"$TMP/picked" <<'PY'
import json, sys
rows = json.load(open(sys.argv[1]))["ranking"]
picked = rows if sys.argv[2] == "1" else rows[:4] + rows[-1:] + [r for r in rows if r["model"] is None]
for r in picked:
    print(r["rank"], r["phone"])
PY
  local rank opt phone
  while read -r rank opt phone; do
    run check --type contact --config "$CFG" --to-devinf "$devinf" "$opt" "$phone" --json "$BOOK"
    python3 - "$TMP/rank.json" "$rank" "$TMP/out" "$devinf" <<'PY' || fail=1
import json, sys
row = json.load(open(sys.argv[1]))["ranking"][int(sys.argv[2]) - 1]
s = json.load(open(sys.argv[3]))["summary"]
want = {"items": s["items"], "notConverted": s["notConverted"], "fieldsNotReceived": s["fieldsNotReceived"],
        "fieldsNotReadBack": s["fieldsNotReadBack"], "fieldsCut": s["fieldsCut"],
        "fieldsCutByPhone": s["fieldsCutByPhone"], "fieldsChanged": s["fieldsChanged"]}
got = {k: row[k] for k in want}
if got != want:
    print("FAIL: %s: rank %s (%s): %s, check says %s" % (sys.argv[4], row["rank"], row["phone"], got, want))
    sys.exit(1)
PY
  done <"$TMP/picked"
  python3 - "$TMP/rank.json" "$devinf" <<'PY' || fail=1
import json, sys
rows = json.load(open(sys.argv[1]))["ranking"]
def key(r):
    lost = r["fieldsSent"] - r["fieldsReceived"] - r["fieldsCut"] - r["fieldsCutByPhone"] - r["fieldsChanged"]
    return (lost, r["fieldsCut"] + r["fieldsCutByPhone"], r["fieldsChanged"], not r["devinfMatch"])
ok = [r["rank"] for r in rows] == list(range(1, len(rows) + 1)) and all(key(a) <= key(b) for a, b in zip(rows, rows[1:]))
families = sorted(r["family"] for r in rows if r["model"] is None)
ok = ok and families == sorted(["PHONE_FAMILY_%d" % i for i in range(6)] + ["PHONE_MODEL_HSP"])
ok = ok and len({r["fieldsSent"] for r in rows}) == 1
if not ok:
    print("FAIL: %s: the ranking is not best first, or lacks a family" % sys.argv[2])
sys.exit(0 if ok else 1)
PY
}
