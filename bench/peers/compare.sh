#!/usr/bin/env bash
# The peer table: every peer and ours parse and write the same generated
# files in the same run (input in memory, best of five). Prints one row per
# peer and corpus: MB/s read, MB/s write, the ratio of ours to it, peak memory.
# usage: compare.sh BUILD-DIR SOURCE-DIR [COUNT]
set -euo pipefail
BUILD=$1
SRC=$2
COUNT=${3:-10000}
DIR=$BUILD/bench/corpus
mkdir -p "$DIR"
"$BUILD/bench/pimconv_corpus" "$DIR" 1 "$COUNT"
P=$BUILD/bench/peers

declare -A READ WRITE MEM ITEMS
run() {  # name corpus command...
  local name=$1 corpus=$2; shift 2
  local line
  if ! line=$("$@" 2>/dev/null); then echo "  ($name on $corpus failed)" >&2; return; fi
  read -r r w m n <<<"$line"
  READ[$name,$corpus]=$r; WRITE[$name,$corpus]=$w; MEM[$name,$corpus]=$m; ITEMS[$name,$corpus]=$n
}

run pimconv contacts "$P/peer_pimconv" "$DIR/contacts.vcf" contact "$SRC/config/capability-full.xml"
run pimconv events "$P/peer_pimconv" "$DIR/events.vcs" event "$SRC/config/capability-full.xml"
[ -x "$P/peer_eds" ] && run evolution-data-server contacts "$P/peer_eds" "$DIR/contacts.vcf"
[ -x "$P/peer_kcontacts" ] && run KContacts contacts "$P/peer_kcontacts" "$DIR/contacts.vcf"
[ -x "$P/peer_libical" ] && run libical-vcal contacts "$P/peer_libical" "$DIR/contacts.vcf" END:VCARD
[ -x "$P/peer_libical" ] && run libical-vcal events "$P/peer_libical" "$DIR/events.vcs" END:VCALENDAR
if /usr/bin/python3 -c "import vobject" 2>/dev/null; then
  run python3-vobject contacts /usr/bin/python3 "$SRC/bench/peers/peer_vobject.py" "$DIR/contacts.vcf" END:VCARD 1
  run python3-vobject events /usr/bin/python3 "$SRC/bench/peers/peer_vobject.py" "$DIR/events.vcs" END:VCALENDAR 1
fi

printf "%-22s %-9s %9s %9s %11s %11s %10s %7s\n" peer corpus "read MB/s" "write MB/s" "ours/read" "ours/write" "peak MB" items
for corpus in contacts events; do
  for name in pimconv evolution-data-server KContacts libical-vcal python3-vobject; do
    [ -n "${READ[$name,$corpus]:-}" ] || continue
    rr=$(awk -v a="${READ[pimconv,$corpus]:-0}" -v b="${READ[$name,$corpus]}" 'BEGIN{printf "%.1fx", (b>0)?a/b:0}')
    wr=$(awk -v a="${WRITE[pimconv,$corpus]:-0}" -v b="${WRITE[$name,$corpus]}" 'BEGIN{printf "%.1fx", (b>0)?a/b:0}')
    mb=$(awk -v k="${MEM[$name,$corpus]}" 'BEGIN{printf "%.1f", k/1024}')
    printf "%-22s %-9s %9s %9s %11s %11s %10s %7s\n" "$name" "$corpus" "${READ[$name,$corpus]}" \
      "${WRITE[$name,$corpus]}" "$rr" "$wr" "$mb" "${ITEMS[$name,$corpus]}"
  done
done
