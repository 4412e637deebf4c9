#!/usr/bin/env bash
# Growth of pimconv import with its input: one photo, one quoted-printable
# note and the number of items, each at a size and at ten times that size.
# Prints the seconds and peak resident memory of both and the ratio of the
# times (about 10 means linear). The last row imports a file of about
# 190 MB (200,000 cards) and reports its peak resident memory; the last two
# the memory of the worst shapes of one item.
# usage: linearity.sh BUILD-DIR SOURCE-DIR
set -euo pipefail
BUILD=$1
SRC=$2
PIMCONV=$BUILD/tools/pimconv/pimconv
GEN=$BUILD/bench/pimconv_corpus
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

# One vCard whose PHOTO holds BYTES bytes of Base64, folded at 76 columns.
photo_card() {
  python3 - "$1" <<'EOF'
import base64, random, sys
n = int(sys.argv[1])
random.seed(1)
data = base64.b64encode(bytes(random.getrandbits(8) for _ in range(n * 3 // 4))).decode()
out = ["BEGIN:VCARD", "VERSION:2.1", "N:Photo;Large;;;", "PHOTO;ENCODING=BASE64;TYPE=JPEG:"]
out += [" " + data[i:i + 76] for i in range(0, len(data), 76)]
out += ["", "END:VCARD", ""]
sys.stdout.write("\r\n".join(out))
EOF
}

# One vCard whose NOTE holds BYTES bytes of quoted-printable with soft breaks.
note_card() {
  python3 - "$1" <<'EOF'
import sys
n = int(sys.argv[1])
words = "caf=C3=A9 meeting =0D=0A review Stra=C3=9Fe notes ".split(" ")
text, line, i = [], "", 0
size = 0
while size < n:
    w = words[i % len(words)] + " "
    i += 1
    if len(line) + len(w) > 74:
        text.append(line + "=")
        size += len(line) + 3
        line = ""
    line += w
text.append(line)
body = "\r\n".join(text)
sys.stdout.write("BEGIN:VCARD\r\nVERSION:2.1\r\nN:Note;Long;;;\r\nNOTE;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:" +
                 body + "\r\nEND:VCARD\r\n")
EOF
}

items_file() {  # count, output
  "$GEN" "$WORK/gen" 1 "$1"
  mv "$WORK/gen/contacts.vcf" "$2"
}

measure() {  # file -> "seconds peak_kB"; the seconds to the millisecond, as a 1 MB item takes a few
  local out t0 t1
  t0=$(date +%s.%N)
  out=$( { /usr/bin/time -f "%M" "$PIMCONV" import -q --type contact --config "$SRC/config/example.json" \
    --model Demo-F4 "$1" >/dev/null; } 2>&1 | tail -1)
  t1=$(date +%s.%N)
  echo "$(awk -v a="$t0" -v b="$t1" 'BEGIN{printf "%.3f", b-a}') $out"
}

mkdir -p "$WORK/gen"
printf "%-26s %10s %10s %9s %9s %10s %10s %7s\n" case "small MB" "large MB" "small s" "large s" "small kB" "large kB" ratio
row() {  # label, small file, large file
  read -r ts ms <<<"$(measure "$2")"
  read -r tl ml <<<"$(measure "$3")"
  local ss sl
  ss=$(awk -v b="$(stat -c %s "$2")" 'BEGIN{printf "%.1f", b/1e6}')
  sl=$(awk -v b="$(stat -c %s "$3")" 'BEGIN{printf "%.1f", b/1e6}')
  printf "%-26s %10s %10s %9s %9s %10s %10s %7s\n" "$1" "$ss" "$sl" "$ts" "$tl" "$ms" "$ml" \
    "$(awk -v a="$ts" -v b="$tl" 'BEGIN{printf "%.1f", (a>0)?b/a:0}')"
}

photo_card 1000000 >"$WORK/photo-1.vcf"
photo_card 10000000 >"$WORK/photo-10.vcf"
row "one photo" "$WORK/photo-1.vcf" "$WORK/photo-10.vcf"
note_card 1000000 >"$WORK/note-1.vcf"
note_card 10000000 >"$WORK/note-10.vcf"
row "one quoted-printable note" "$WORK/note-1.vcf" "$WORK/note-10.vcf"
items_file 10000 "$WORK/items-10k.vcf"
items_file 100000 "$WORK/items-100k.vcf"
row "items" "$WORK/items-10k.vcf" "$WORK/items-100k.vcf"
rm -f "$WORK"/*.vcf
# 200,000 cards (about 190 MB): memory stays bounded by the largest item.
items_file 200000 "$WORK/items-100mb.vcf"
read -r t m <<<"$(measure "$WORK/items-100mb.vcf")"
printf "import of 200,000 cards, %.1f MB: %s s, peak resident %.1f MB\n" "$(awk -v b="$(stat -c %s "$WORK/items-100mb.vcf")" 'BEGIN{print b/1e6}')" \
  "$t" "$(awk -v k="$m" 'BEGIN{print k/1024}')"

# The worst shapes of one item for memory: a line of 50 MB of ';' (empty
# components) and a line of 1,000,000 parameters. Prints the peak resident
# memory beside the item's size; the bound is 4x the size plus a constant.
shape_card() {  # semicolons|parameters
  python3 - "$1" <<'PYEOF'
import sys
head = "BEGIN:VCARD\r\nVERSION:2.1\r\n"
if sys.argv[1] == "semicolons":
    line = "N:" + ";" * 50000000
else:
    line = "NOTE" + ";X-P" * 1000000 + ":text"
sys.stdout.write(head + line + "\r\nEND:VCARD\r\n")
PYEOF
}
printf "%-26s %10s %9s %12s %9s\n" shape "MB" "s" "peak MB" "peak/size"
for shape in semicolons parameters; do
  shape_card "$shape" >"$WORK/shape.vcf"
  read -r t m <<<"$(measure "$WORK/shape.vcf")"
  awk -v name="$shape" -v b="$(stat -c %s "$WORK/shape.vcf")" -v t="$t" -v k="$m" \
    'BEGIN{printf "%-26s %10.1f %9s %12.1f %9.1f\n", "one line of " name, b/1e6, t, k/1024, k*1024/b}'
  rm -f "$WORK/shape.vcf"
done
