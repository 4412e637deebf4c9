#!/usr/bin/env bash
# pimconv demo (what ./run demo shows): the examples converted both ways,
# each block exactly what the command in its heading writes.
set -u
PIMCONV=$1
ROOT=$2
. "$ROOT/tests/cli/lib/common.bash"

expect 0 "" -- demo --root "$ROOT"
cp "$TMP/out" "$TMP/demo"
[ "$(grep -c '^== pimconv ' "$TMP/demo")" = 12 ] || { echo "FAIL: demo shows 12 conversions"; cat "$TMP/demo"; fail=1; }
# Every block against its command, run on its own (the demo fixes zone and clock).
awk -v dir="$TMP" '/^== pimconv /{n++; f=dir "/block" n; print substr($0, 4) > (dir "/cmd" n); next} {print > f}' "$TMP/demo"
for cmdfile in "$TMP"/cmd*; do
  n=${cmdfile##*cmd}
  read -r -a words <"$cmdfile"
  (cd "$ROOT" && "$PIMCONV" "${words[@]:1}" --config config/example.json --tz Europe/Berlin --now 2024-06-01T12:00:00 \
     >"$TMP/alone" 2>"$TMP/err")
  echo >>"$TMP/alone"  # the demo ends each block with an empty line
  same "demo block $n: $(cat "$cmdfile")" "$TMP/alone" "$TMP/block$n"
done
# Without the examples the demo has nothing to show but still succeeds.
mkdir -p "$TMP/empty/config" && cp "$CFG" "$TMP/empty/config/"
expect 0 "" -- demo --root "$TMP/empty"
exit $fail
