# Helpers of the tool's script tests: run pimconv with a time limit, keep its
# output, and fail on a wrong status or a sanitizer report.
# Each script sources this file after setting PIMCONV and ROOT.
# Absolute, since some cases run from another directory.
PIMCONV=$(cd "$(dirname "$PIMCONV")" && pwd)/$(basename "$PIMCONV")
ROOT=$(cd "$ROOT" && pwd)
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
fail=0
CFG=$ROOT/config/example.json
CORPUS=$ROOT/../shared/corpus

# run ARGS...: runs pimconv, stdout to $TMP/out, stderr to $TMP/err, status in $rc.
run() {
  timeout 120 "$PIMCONV" "$@" >"$TMP/out" 2>"$TMP/err"
  rc=$?
  if grep -qE 'Sanitizer|runtime error:' "$TMP/err"; then
    echo "FAIL: sanitizer report: pimconv $*"; cat "$TMP/err"; fail=1
  fi
  [ -n "${PIMCONV_REPLAY_JOBS:-}" ] && replay_jobs "$@"
  return 0
}

# With PIMCONV_REPLAY_JOBS set (a list such as "1 2 8"), each converting
# command run() runs is run again with each -j, and its output, errors and
# status must be those of the first run. A command fed from a pipe or a
# terminal is not replayed (its input cannot be read twice), nor one that
# names its own -j.
replay_jobs() {
  case "${1:-}" in import | export | convert | check) ;; *) return 0 ;; esac
  local a j input
  for a in "$@"; do
    case "$a" in -j | -j* | --jobs | --jobs=*) return 0 ;; esac
  done
  input=$(readlink -f /proc/self/fd/0)
  [ "$input" = /dev/null ] || [ -f "$input" ] || return 0
  for j in $PIMCONV_REPLAY_JOBS; do
    timeout 120 "$PIMCONV" "$1" -j "$j" "${@:2}" <"$input" >"$TMP/out.j" 2>"$TMP/err.j"
    local jrc=$?
    if [ "$jrc" != "$rc" ] || ! cmp -s "$TMP/out" "$TMP/out.j" || ! cmp -s "$TMP/err" "$TMP/err.j"; then
      echo "FAIL: pimconv $1 -j $j ${*:2}: status $jrc (first run $rc), or its output differs:"
      diff "$TMP/out" "$TMP/out.j" | head -10
      diff "$TMP/err" "$TMP/err.j" | head -10
      fail=1
    fi
  done
}

# expect STATUS STDERR-SUBSTRING -- ARGS...
expect() {
  local want=$1 msg=$2; shift 3
  run "$@"
  if [ "$rc" != "$want" ] || { [ -n "$msg" ] && ! grep -qF -- "$msg" "$TMP/err"; }; then
    echo "FAIL: pimconv $* -> status $rc (want $want${msg:+, stderr with: $msg}), stderr:"; cat "$TMP/err"; fail=1
  fi
}

# same NAME FILE-A FILE-B: the two files are byte for byte equal.
same() {
  if ! cmp -s "$2" "$3"; then
    echo "FAIL: $1"; diff "$2" "$3" | head -20; fail=1
  fi
}

# crlf FILE: the file with every LF turned into CR LF (CR LF kept as it is).
crlf() {
  sed 's/\r$//; s/$/\r/' "$1"
}

# needs_corpus: a script over the shared corpus passes as skipped without it.
needs_corpus() {
  if [ ! -d "$CORPUS" ]; then
    echo "corpus $CORPUS absent: skipped"
    exit 0
  fi
}
