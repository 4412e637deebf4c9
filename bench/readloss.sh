#!/usr/bin/env bash
# What the read-loss report costs: pimconv import of the generated
# 10,000-contact corpus without and with --report, and check of the same
# text, each the median of five runs. Prints the seconds and the ratios to
# import (the report is meant to stay within 1.25, check within 5).
# usage: readloss.sh BUILD-DIR SOURCE-DIR
set -euo pipefail
BUILD=$1
SRC=$2
PIMCONV=$BUILD/tools/pimconv/pimconv
GEN=$BUILD/bench/pimconv_corpus
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
"$GEN" "$WORK" 1 10000
CFG=$SRC/config/example.json

# median SECONDS of five runs of the command
median() {
  local times=()
  for _ in 1 2 3 4 5; do
    local start end
    start=$(date +%s.%N)
    "$@" >/dev/null 2>&1 || true
    end=$(date +%s.%N)
    times+=("$(echo "$end - $start" | bc)")
  done
  printf '%s\n' "${times[@]}" | sort -n | sed -n 3p
}

import=$(median "$PIMCONV" import --type contact --config "$CFG" --model Generic "$WORK/contacts.vcf")
report=$(median "$PIMCONV" import --type contact --config "$CFG" --model Generic --report "$WORK/contacts.vcf")
check=$(median "$PIMCONV" check --type contact --config "$CFG" --from-model Generic --to-model Generic "$WORK/contacts.vcf")
printf 'import            %.3f s\n' "$import"
printf 'import --report   %.3f s  (%.2f x import)\n' "$report" "$(echo "$report / $import" | bc -l)"
printf 'check             %.3f s  (%.2f x import)\n' "$check" "$(echo "$check / $import" | bc -l)"
