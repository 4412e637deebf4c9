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
# Every block against its command as printed, pasted and run from another
# directory: the demo prints its zone, clock and configuration.
awk -v dir="$TMP" '/^== pimconv /{n++; f=dir "/block" n; print substr($0, 4) > (dir "/cmd" n); next} {print > f}' "$TMP/demo"
for cmdfile in "$TMP"/cmd*; do
  n=${cmdfile##*cmd}
  read -r -a words <"$cmdfile"
  for opt in --config --tz --now; do
    grep -qF -- " $opt " "$cmdfile" || { echo "FAIL: demo block $n does not print $opt: $(cat "$cmdfile")"; fail=1; }
  done
  (cd /tmp && "$PIMCONV" "${words[@]:1}" >"$TMP/alone" 2>"$TMP/err")
  echo >>"$TMP/alone"  # the demo ends each block with an empty line
  same "demo block $n: $(cat "$cmdfile")" "$TMP/alone" "$TMP/block$n"
done
# Without the examples (an installed tool that cannot find them) the demo
# says where it looked, status 2.
mkdir -p "$TMP/empty/config" && cp "$CFG" "$TMP/empty/config/"
expect 2 "pimconv: demo: no examples in $TMP/empty (examples/ and config/example.json); give --root" -- demo --root "$TMP/empty"
[ -s "$TMP/out" ] && { echo "FAIL: demo without examples wrote output"; fail=1; }
exit $fail
