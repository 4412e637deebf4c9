#!/usr/bin/env bash
# Streaming export: about 100 MB of records in one JSON array, exported
# with a peak resident memory under 50 MB (measured, not timed). Also the
# same records as JSON Lines. Runs in the optimised build only (Slow...).
set -u
PIMCONV=$1
ROOT=$2
. "$ROOT/tests/cli/lib/common.bash"
if [ ! -x /usr/bin/time ]; then echo "/usr/bin/time absent: skipped"; exit 0; fi
python3 - "$TMP/records.json" "$TMP/records.jsonl" <<'PY'
import json, sys
with open(sys.argv[1], "w") as a, open(sys.argv[2], "w") as l:
    a.write("[\n")
    for i in range(100000):
        r = json.dumps({"subject": "Meeting %d" % i, "body": ("notes %d " % i) * 80,
                        "start": "2024-05-01T09:00:00", "end": "2024-05-01T10:00:00"})
        a.write(("," if i else "") + r + "\n")
        l.write(r + "\n")
    a.write("]\n")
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
exit $fail
