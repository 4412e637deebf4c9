#!/usr/bin/env bash
# The layer line of src/: each folder includes only its own headers and those
# of the layers before it,
#   platform -> records, models -> datetime, capability -> vobject -> contact, calendar -> manager
# with one crossing the system itself makes: the item records hold date-time
# values, so records/ may include platform/DateTimeValue.h (which includes
# only platform/). A header named *_p.h is internal to its folder.
# usage: includes.sh SOURCE-DIR
set -uo pipefail
SRC=$1/src
declare -A RANK=([platform]=0 [records]=1 [models]=1 [datetime]=2 [capability]=2
                 [vobject]=3 [contact]=4 [calendar]=4 [manager]=5)
ALLOWED=("records platform/DateTimeValue.h")
fail=0
while IFS= read -r file; do
  rel=${file#"$SRC"/}
  folder=${rel%%/*}
  dir=$(dirname "$rel")
  [ -n "${RANK[$folder]+x}" ] || { echo "FAIL: $rel: folder $folder is not on the layer line"; fail=1; continue; }
  while IFS=: read -r line inc; do
    target=${inc%%/*}
    if [ -z "${RANK[$target]+x}" ]; then
      echo "FAIL: $rel:$line includes \"$inc\", which is not under src/"; fail=1; continue
    fi
    if [[ $inc == *_p.h && $(dirname "$inc") != "$dir" ]]; then
      echo "FAIL: $rel:$line includes \"$inc\", internal to $(dirname "$inc")/"; fail=1; continue
    fi
    [ "$target" = "$folder" ] && continue
    [ "${RANK[$target]}" -lt "${RANK[$folder]}" ] && continue
    echo "FAIL: $rel:$line includes \"$inc\": $target/ is not before $folder/ on the layer line"; fail=1
  done < <(grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" | sed 's/^\([0-9]*\):.*"\([^"]*\)".*/\1:\2/')
done < <(find "$SRC" -type f \( -name '*.h' -o -name '*.cpp' \) | sort)
[ $fail -eq 0 ] && echo "includes follow the layer line"
exit $fail
