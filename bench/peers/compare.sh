#!/usr/bin/env bash
# The peer table: every peer and ours parse and write the same generated
# files in the same run, input in memory, each program pinned to one core
# (taskset, core $PEER_CORE, by default the last) and timed over five
# passes, in each of $PEER_ROUNDS rounds. Prints one row per peer and corpus:
# the median with the range over the passes of the read speed (MB/s of input and items per second) and of
# the write speed (MB/s of the output the peer made and items per second:
# the phone layouts write less text than the peers, so only items compare),
# the ratio of ours to it in items per second, and the peak memory.
# The rows pimconv-import and pimconv-export are the whole tool, JSON
# included (ours/read and ours/write are then the library's over them).
# usage: compare.sh BUILD-DIR SOURCE-DIR [COUNT]
set -euo pipefail
BUILD=$1
SRC=$2
COUNT=${3:-10000}
CORE=${PEER_CORE:-$(( $(nproc) - 1 ))}
DIR=$BUILD/bench/corpus
mkdir -p "$DIR"
"$BUILD/bench/pimconv_corpus" "$DIR" 1 "$COUNT"
P=$BUILD/bench/peers

# Per peer and corpus the line of PeerTiming.h:
# "in_bytes out_bytes items peak_kB read_s write_s", seconds as "median,min,max";
# a peer that writes nothing (KCalendarCore has no vCalendar export) shows "-".
# A shared machine changes speed from minute to minute, so every program
# runs once in each of $ROUNDS rounds (3 by default) and its line is the
# median over the rounds, with the range of all passes: a slow minute then
# costs each program alike.
ROUNDS=${PEER_ROUNDS:-3}
declare -A LINES LINE
run() {  # name corpus command...
  local name=$1 corpus=$2; shift 2
  local line
  if ! line=$(taskset -c "$CORE" "$@" 2>/dev/null); then echo "  ($name on $corpus failed)" >&2; return; fi
  LINES[$name,$corpus]+="$line"$'\n'
}

# The lines of the rounds as one: the median of the medians, the least of
# the minima, the most of the maxima, the largest peak.
merge() {
  printf '%s' "$1" | awk '
    function median(a, n,   i, j, t) {
      for (i = 2; i <= n; i++) for (j = i; j > 1 && a[j - 1] > a[j]; j--) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
      return a[int((n + 1) / 2)]
    }
    NF {
      n++; head = $1 " " $2 " " $3; if ($4 > peak) peak = $4
      split($5, r, ","); rm[n] = r[1]; if (n == 1 || r[2] < rmin) rmin = r[2]; if (r[3] > rmax) rmax = r[3]
      split($6, w, ","); wm[n] = w[1]; if (n == 1 || w[2] < wmin) wmin = w[2]; if (w[3] > wmax) wmax = w[3]
    }
    END { if (n) printf "%s %s %s,%s,%s %s,%s,%s\n", head, peak, median(rm, n), rmin, rmax, median(wm, n), wmin, wmax }'
}

# The tool as a whole process, the same way: `pimconv import` of the
# contacts to JSON (its read columns, against the peers' parse of the same
# file) and `pimconv export` of that JSON (its write columns), each timed
# over five runs on the same core. Peak memory is the larger of the two.
tool() {
  local tool=$BUILD/tools/pimconv/pimconv json=$DIR/contacts.json text=$DIR/contacts-export.vcf
  [ -x "$tool" ] || return 0
  local phone=(--type contact --family PHONE_FAMILY_4 --model Bench-Model -q --tz UTC --now 2025-01-01T00:00:00)
  local imports=() exports=() peak=0 t0 t1 kb
  for _ in 1 2 3 4 5; do
    t0=$(date +%s.%N)
    kb=$( { /usr/bin/time -f %M taskset -c "$CORE" "$tool" import "${phone[@]}" "$DIR/contacts.vcf" >"$json"; } 2>&1 ) || return 0
    t1=$(date +%s.%N); imports+=("$(awk -v a="$t0" -v b="$t1" 'BEGIN{printf "%.6f", b-a}')")
    [ "$kb" -gt "$peak" ] && peak=$kb
    t0=$(date +%s.%N)
    kb=$( { /usr/bin/time -f %M taskset -c "$CORE" "$tool" export "${phone[@]}" "$json" >"$text"; } 2>&1 ) || return 0
    t1=$(date +%s.%N); exports+=("$(awk -v a="$t0" -v b="$t1" 'BEGIN{printf "%.6f", b-a}')")
    [ "$kb" -gt "$peak" ] && peak=$kb
  done
  spread() { printf '%s\n' "$@" | sort -g | awk '{v[NR]=$1} END{printf "%s,%s,%s", v[3], v[1], v[5]}'; }
  local items
  items=$(grep -c '^BEGIN:VCARD' "$DIR/contacts.vcf")
  LINES[pimconv-import,contacts]+="$(stat -c %s "$DIR/contacts.vcf") 0 $items $peak $(spread "${imports[@]}") 0,0,0"$'\n'
  LINES[pimconv-export,contacts]+="$(stat -c %s "$json") $(stat -c %s "$text") $items $peak 0,0,0 $(spread "${exports[@]}")"$'\n'
}

measure() {
  run pimconv contacts "$P/peer_pimconv" "$DIR/contacts.vcf" contact "$SRC/config/capability-full.xml"
  run pimconv events "$P/peer_pimconv" "$DIR/events.vcs" event "$SRC/config/capability-full.xml"
  [ -x "$P/peer_eds" ] && run evolution-data-server contacts "$P/peer_eds" "$DIR/contacts.vcf"
  [ -x "$P/peer_kcontacts" ] && run KContacts contacts "$P/peer_kcontacts" "$DIR/contacts.vcf"
  [ -x "$P/peer_libical" ] && run libical-vcal contacts "$P/peer_libical" "$DIR/contacts.vcf" END:VCARD
  [ -x "$P/peer_libical" ] && run libical-vcal events "$P/peer_libical" "$DIR/events.vcs" END:VCALENDAR
  if [ -x "$P/peer_gammu" ]; then
    run gammu contacts "$P/peer_gammu" "$DIR/contacts.vcf" contact split
    run gammu events "$P/peer_gammu" "$DIR/events.vcs" event split
    run gammu-whole contacts "$P/peer_gammu" "$DIR/contacts.vcf" contact whole
    run gammu-whole events "$P/peer_gammu" "$DIR/events.vcs" event whole
  fi
  [ -x "$P/peer_kcalendarcore" ] && run KCalendarCore events "$P/peer_kcalendarcore" "$DIR/events.vcs"
  if /usr/bin/python3 -c "import vobject" 2>/dev/null; then
    run python3-vobject contacts /usr/bin/python3 "$SRC/bench/peers/peer_vobject.py" "$DIR/contacts.vcf" END:VCARD
    run python3-vobject events /usr/bin/python3 "$SRC/bench/peers/peer_vobject.py" "$DIR/events.vcs" END:VCALENDAR
  fi

  tool
}

for _ in $(seq "$ROUNDS"); do measure; done
for key in "${!LINES[@]}"; do LINE[$key]=$(merge "${LINES[$key]}"); done

# speed LINE read|write mb|items -> "median (min-max)"; the median time gives
# the median speed, the longest time the lowest.
speed() {
  awk -v line="$1" -v what="$2" -v unit="$3" 'BEGIN {
    split(line, f, " "); split(what == "read" ? f[5] : f[6], s, ",")
    amount = unit == "items" ? f[3] : (what == "read" ? f[1] : f[2]) / 1e6
    if (s[1] <= 0 || amount <= 0 || (what == "write" && f[2] == 0)) { print "-"; exit }
    fmt = unit == "items" ? "%.0f (%.0f-%.0f)" : "%.1f (%.1f-%.1f)"
    printf fmt, amount / s[1], amount / s[3], amount / s[2] }'
}
# ratio OURS-LINE LINE read|write: ours over the peer, reading in MB/s of
# the same input, writing in items per second.
ratio() {
  awk -v a="$1" -v b="$2" -v what="$3" 'BEGIN {
    split(a, x, " "); split(b, y, " "); i = what == "read" ? 5 : 6; n = what == "read" ? 1 : 3
    split(x[i], sa, ","); split(y[i], sb, ",")
    if (sa[1] <= 0 || sb[1] <= 0 || (what == "write" && y[2] == 0)) { print "-"; exit }
    printf "%.1fx", (x[n] / sa[1]) / (y[n] / sb[1]) }'
}

echo "one core ($CORE), median of $ROUNDS rounds of 5 passes (range of all passes); write MB/s are of each peer's own output"
printf "%-22s %-9s %-22s %-24s %-22s %-24s %9s %9s %8s %6s\n" peer corpus "read MB/s" "read items/s" \
  "write MB/s" "write items/s" "ours/read" "ours/write" "peak MB" items
for corpus in contacts events; do
  for name in pimconv pimconv-import pimconv-export evolution-data-server KContacts libical-vcal gammu gammu-whole KCalendarCore python3-vobject; do
    line=${LINE[$name,$corpus]:-}
    [ -n "$line" ] || continue
    ours=${LINE[pimconv,$corpus]:-}
    read -r _ _ items peak _ <<<"$line"
    printf "%-22s %-9s %-22s %-24s %-22s %-24s %9s %9s %8s %6s\n" "$name" "$corpus" \
      "$(speed "$line" read mb)" "$(speed "$line" read items)" "$(speed "$line" write mb)" \
      "$(speed "$line" write items)" "$(ratio "$ours" "$line" read)" "$(ratio "$ours" "$line" write)" \
      "$(awk -v k="$peak" 'BEGIN{printf "%.1f", k/1024}')" "$items"
  done
done
