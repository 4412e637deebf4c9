#!/usr/bin/env bash
# --help of pimconv and of each command: every option with a one-line
# description, and examples that really run from the source tree.
set -u
PIMCONV=$1
ROOT=$2
. "$ROOT/tests/cli/lib/common.bash"

PHONE="config family model ordered-email devinf profile"
declare -A OPTIONS=(
  [export]="type $PHONE tz now quiet verbose"
  [import]="type $PHONE tz now quiet verbose"
  [convert]="type config $(for o in $PHONE; do printf 'from-%s to-%s ' "$o" "$o"; done) tz now quiet"
  [check]="type config $(for o in $PHONE; do printf 'from-%s to-%s ' "$o" "$o"; done) tz now quiet json text"
  [demo]="root"
  [models]="config json family group rank to-devinf to-profile type tz now jsonl verbose"
)

# Every option line: the option, maybe its value type, then a description
# (on the same line or, when CLI11 wraps a long head, on the next).
described() {
  awk -v opt="--$1" '
    found { if ($0 ~ /^                    +[^ ]/) ok = 1; exit }
    $1 == opt || $1 ~ (","opt"$") {
      found = 1
      # After the head: the value type (TEXT, INT:INT in [0 - 1], Excludes: ...)
      # or the description itself, which starts with a lower-case word.
      for (i = 2; i <= NF; i++) if ($i ~ /^[a-z(]/ && $(i-1) !~ /^(Excludes:|in)$/ && $i !~ /^--/) { ok = 1; exit }
    }
    END { exit ok ? 0 : 1 }' "$TMP/out"
}

# The examples of a help text, run from the source tree.
run_examples() {
  local where=$1 n=0
  while IFS= read -r line; do
    n=$((n + 1))
    read -r -a words <<<"${line#  pimconv }"
    (cd "$ROOT" && timeout 60 "$PIMCONV" "${words[@]}" >"$TMP/ex-out" 2>"$TMP/ex-err")
    local status=$?
    if [ "$status" != 0 ] || [ ! -s "$TMP/ex-out" ]; then
      echo "FAIL: example of $where: $line -> status $status"; cat "$TMP/ex-err"; fail=1
    fi
  done < <(grep '^  pimconv ' "$TMP/out" | grep -v ' demo ')
  [ "$n" -gt 0 ] || { echo "FAIL: $where --help has no example"; fail=1; }
}

expect 0 "" -- --help
for cmd in export import convert check models demo; do
  grep -qE "^  $cmd +[a-z]" "$TMP/out" || { echo "FAIL: pimconv --help does not describe $cmd"; fail=1; }
done
run_examples "pimconv"

for cmd in "${!OPTIONS[@]}"; do
  expect 0 "" -- "$cmd" --help
  for opt in ${OPTIONS[$cmd]}; do
    described "$opt" || { echo "FAIL: pimconv $cmd --help: --$opt without a description"; fail=1; }
  done
  grep -q '^  input TEXT  *[a-z]' "$TMP/out" || [ "$cmd" = demo ] || { echo "FAIL: $cmd --help: input"; fail=1; }
  grep -q '^Examples*:$' "$TMP/out" || { echo "FAIL: $cmd --help: no example"; fail=1; }
  [ "$cmd" = demo ] || run_examples "pimconv $cmd"
done

# An unknown option is a usage error.
expect 2 "" -- convert --type contact --to-modle X
exit $fail
