#!/usr/bin/env bash
# Streaming export: about 100 MB of records in one JSON array, exported
# with a peak resident memory under 50 MB (measured, not timed). Also the
# same records as JSON Lines, and check of 20,000 of them (table and
# --json), which writes its report as it goes, under the same bound. Runs in
# the optimised build only (Slow...).
set -u
PIMCONV=$1
ROOT=$2
. "$ROOT/tests/cli/lib/common.bash"
if [ ! -x /usr/bin/time ]; then echo "/usr/bin/time absent: skipped"; exit 0; fi
python3 - "$TMP/records.json" "$TMP/records.jsonl" "$TMP/check.json" <<'PY'
import json, sys
with open(sys.argv[1], "w") as a, open(sys.argv[2], "w") as l, open(sys.argv[3], "w") as c:
    a.write("[\n")
    c.write("[\n")
    for i in range(100000):
        r = json.dumps({"subject": "Meeting %d" % i, "body": ("notes %d " % i) * 80,
                        "start": "2024-05-01T09:00:00", "end": "2024-05-01T10:00:00"})
        a.write(("," if i else "") + r + "\n")
        l.write(r + "\n")
        if i < 20000: c.write(("," if i else "") + r + "\n")
    a.write("]\n")
    c.write("]\n")
PY
for mode in array lines; do
  if [ $mode = array ]; then file=$TMP/records.json; opts=(); else file=$TMP/records.jsonl; opts=(--jsonl); fi
  /usr/bin/time -f '%M' -o "$TMP/rss" "$PIMCONV" export --type event --config "$CFG" --model Demo-F4 \
    --tz Europe/Berlin -q "${opts[@]}" "$file" >"$TMP/out" 2>"$TMP/err"
  rc=$?
  kb=$(tail -n1 "$TMP/rss")
  items=$(grep -c '^BEGIN:VCALENDAR' "$TMP/out")
  echo "export ($mode): $(( $(stat -c %s "$file") >> 20 )) MB of records, $items items, peak ${kb} kB"
  [ "$rc" = 0 ] && [ "$items" = 100000 ] || { echo "FAIL: export ($mode) -> $rc, $items items"; head -3 "$TMP/err"; fail=1; }
  [ "$kb" -lt 51200 ] || { echo "FAIL: export ($mode) peaked at $kb kB (bound 50 MB)"; fail=1; }
done
# Every record loses the end of its body on this phone: 20,000 rows, and
# the summary counts them all.
for mode in table json; do
  if [ $mode = table ]; then opts=(); else opts=(--json); fi
  /usr/bin/time -f '%M' -o "$TMP/rss" "$PIMCONV" check --type event --config "$CFG" --to-model Demo-F4 \
    --tz Europe/Berlin -q "${opts[@]}" "$TMP/check.json" >"$TMP/out" 2>"$TMP/err"
  rc=$?
  kb=$(tail -n1 "$TMP/rss")
  echo "check ($mode): 20000 records, peak ${kb} kB"
  if [ $mode = table ]; then
    rows=$(grep -c '^[0-9]* *body *cut ([0-9]* -> 100) ' "$TMP/out")
    summary=$(tail -n1 "$TMP/out")
  else
    rows=$(grep -c '"loss": "cut",' "$TMP/out")
    summary=$(python3 -c 'import json,sys; s=json.load(open(sys.argv[1]))["summary"]; print(s["items"], s["fieldsCut"])' "$TMP/out")
  fi
  [ "$rc" = 0 ] && [ "$rows" = 20000 ] || { echo "FAIL: check ($mode) -> $rc, $rows rows"; head -3 "$TMP/err"; fail=1; }
  case "$summary" in
    "20000 items: 0 received whole, 20000 with losses,"*|"20000 20000") ;;
    *) echo "FAIL: check ($mode) summary: $summary"; fail=1 ;;
  esac
  [ "$kb" -lt 51200 ] || { echo "FAIL: check ($mode) peaked at $kb kB (bound 50 MB)"; fail=1; }
done
exit $fail
