#!/usr/bin/env bash
# ./run install of the build this pimconv belongs to (cmake --install into a
# prefix), then the host example (examples/host, its own CMake project, which
# loads a DevInf with the conversion core) built with find_package against
# the installed package (pimconv::core), the same program built with
# pkg-config (pimconv-core), and the README tutorial's commands run as typed with the
# installed pimconv on the PATH.
set -u
PIMCONV=$1
ROOT=$2
. "$ROOT/tests/cli/lib/common.bash"
BUILD=$(cd "$(dirname "$PIMCONV")/../.." && pwd)
PREFIX=$TMP/prefix
CXX=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$BUILD/CMakeCache.txt")
[ -n "$CXX" ] || CXX=c++

if ! PIMCONV_BUILD_DIR=$BUILD bash "$ROOT/run" install "$PREFIX" >"$TMP/install.log" 2>&1; then
  echo "FAIL: ./run install"; cat "$TMP/install.log"; exit 1
fi
grep -qxF "installed pimconv in $PREFIX/bin, the library in $PREFIX/lib" "$TMP/install.log" ||
  { echo "FAIL: ./run install says where"; cat "$TMP/install.log"; fail=1; }
for f in lib/libpimconv.a lib/libpimconv-core.a lib/cmake/pimconv/pimconvCoreTargets.cmake lib/pkgconfig/pimconv-core.pc \
         include/pimconv/pimconv/DevInfLoader.h include/pimconv/pimconv/ProfileLoader.h include/pimconv/pimconv/ConfigLoader.h \
         lib/cmake/pimconv/pimconvConfig.cmake lib/cmake/pimconv/pimconvConfigVersion.cmake \
         lib/cmake/pimconv/pimconvTargets.cmake lib/pkgconfig/pimconv.pc include/pimconv/manager/SMLParseManager.h \
         include/pimconv/manager/SMLParseManager12.h include/pimconv/platform/CString.h bin/pimconv \
         share/pimconv/config/capability-full.xml share/pimconv/config/schema/contact.schema.json; do
  [ -f "$PREFIX/$f" ] || { echo "FAIL: not installed: $f"; fail=1; }
done
# No source file and no test header among the installed headers.
[ -z "$(find "$PREFIX/include" -type f ! -name '*.h')" ] || { echo "FAIL: non-headers installed"; fail=1; }
[ -z "$(find "$PREFIX/include" -name '*_p.h')" ] || { echo "FAIL: private headers installed"; fail=1; }
# Every installed header includes only installed headers.
grep -rhoE '#include "[^"]+"' "$PREFIX/include/pimconv" | sort -u | sed 's/#include "\(.*\)"/\1/' | while read -r h; do
  [ -f "$PREFIX/include/pimconv/$h" ] || echo "FAIL: an installed header includes $h, which is not installed"
done >"$TMP/missing"
[ -s "$TMP/missing" ] && { cat "$TMP/missing"; fail=1; }

[ -e "$PREFIX/include/pimconv/pimconv/commands" ] && { echo "FAIL: the tool's command headers installed"; fail=1; }

cat >"$TMP/want" <<'OUT'
devinf: 2 vCard properties
BEGIN:VCARD
VERSION:2.1
N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Berg;Anna;;;
TEL;TYPE=CELL:+46701234567
END:VCARD
read back: Anna Berg, +46701234567
memo: 200 characters
OUT

# find_package(pimconv COMPONENTS core) and the imported target pimconv::core.
if cmake -S "$ROOT/examples/host" -B "$TMP/host" -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_CXX_COMPILER="$CXX" \
     >"$TMP/host.log" 2>&1 && cmake --build "$TMP/host" >>"$TMP/host.log" 2>&1; then
  "$TMP/host/pimconv_host" | tr -d '\r' >"$TMP/got"
  same "host program built with find_package" "$TMP/want" "$TMP/got"
else
  echo "FAIL: host example does not build against the installed package"; cat "$TMP/host.log"; fail=1
fi

# pkg-config, from any prefix (the .pc file finds its own).
if command -v pkg-config >/dev/null; then
  export PKG_CONFIG_PATH=$PREFIX/lib/pkgconfig
  version=$(sed -n 's/^project(pimconv VERSION \([0-9.]*\).*/\1/p' "$ROOT/CMakeLists.txt")
  [ "$(pkg-config --modversion pimconv)" = "$version" ] && [ "$(pkg-config --modversion pimconv-core)" = "$version" ] ||
    { echo "FAIL: pkg-config version"; fail=1; }
  # shellcheck disable=SC2046
  if "$CXX" $(pkg-config --cflags pimconv-core) "$ROOT/examples/host/main.cpp" -o "$TMP/host-pc" $(pkg-config --libs pimconv-core) \
       2>"$TMP/pc.log"; then
    "$TMP/host-pc" | tr -d '\r' >"$TMP/got"
    same "host program built with pkg-config" "$TMP/want" "$TMP/got"
  else
    echo "FAIL: host example does not build with pkg-config"; cat "$TMP/pc.log"; fail=1
  fi
else
  echo "pkg-config not installed: pkg-config case skipped"
fi

# The entry headers stand on their own.
for h in manager/SMLParseManager.h manager/SMLParseManager12.h records/ItemRecords.h models/ConfigA.h \
         capability/ContentsCap.h pimconv/DevInfLoader.h pimconv/ProfileLoader.h pimconv/ConfigLoader.h \
         pimconv/ItemSplitter.h pimconv/RecordJson.h pimconv/Phone.h manager/HostWrappers.h; do
  echo "#include \"$h\"" | "$CXX" -std=c++20 -fsyntax-only -I"$PREFIX/include/pimconv" -x c++ - 2>"$TMP/h.log" ||
    { echo "FAIL: installed $h does not compile alone"; cat "$TMP/h.log"; fail=1; }
done

# The installed tool finds its data beside itself.
printf '{"text": "hello"}' >"$TMP/memo.json"
(cd "$TMP" && env -u PIMCONV_DATA_DIR "$PREFIX/bin/pimconv" export --type memo \
   --config "$PREFIX/share/pimconv/config/example.json" --model Demo-F4 memo.json >"$TMP/out" 2>"$TMP/err")
[ "$(cat "$TMP/out")" = hello ] || { echo "FAIL: installed pimconv"; cat "$TMP/err"; fail=1; }

# Without --config the installed tool takes the configuration installed with
# it, whatever the directory, and --verbose names it.
printf 'BEGIN:VCARD\r\nVERSION:2.1\r\nN:Berg;Anna\r\nORG:Berg Design;Interiors\r\nEND:VCARD\r\n' >"$TMP/card.vcf"
(cd "$TMP" && env -u PIMCONV_DATA_DIR "$PREFIX/bin/pimconv" import --type contact --model Generic --verbose card.vcf \
   >"$TMP/out" 2>"$TMP/err")
[ "$(cat "$TMP/err")" = "pimconv: configuration: $PREFIX/share/pimconv/config/example.json (the default; --config names another)" ] ||
  { echo "FAIL: installed pimconv: the default configuration"; cat "$TMP/err"; fail=1; }
grep -q '"department": "Interiors"' "$TMP/out" || { echo "FAIL: installed pimconv: Generic of the default configuration"; fail=1; }
(cd "$TMP" && env -u PIMCONV_DATA_DIR "$PREFIX/bin/pimconv" models --group DepartmentModels >"$TMP/out" 2>"$TMP/err")
[ "$(tail -n +2 "$TMP/out" | awk '{print $1}' | tr '\n' ' ')" = "Sample-Department Generic " ] ||
  { echo "FAIL: installed pimconv models"; cat "$TMP/out" "$TMP/err"; fail=1; }

# The tutorial as typed, beside a copy of config/ and examples/, with the
# installed pimconv found by its name: step 1's import, and step 3's check
# gives the README's table.
tutorial() {  # the README line of a command starting with "$ pimconv WORD", joined with its continuation
  awk -v word="$1" '$1 == "$" && $2 == "pimconv" && $3 == word { line = $0; while (line ~ /\\$/) { sub(/\\$/, "", line); getline next_line; line = line next_line } sub(/^ *\$ /, "", line); print line; exit }' "$ROOT/README.md"
}
IMPORT=$(tutorial import)
MODELS=$(tutorial models)
CHECK=$(tutorial check)
case "$IMPORT" in *"> contacts.json") ;; *) echo "FAIL: tutorial import command not found: $IMPORT"; fail=1 ;; esac
mkdir -p "$TMP/work"
cp -r "$ROOT/config" "$ROOT/examples" "$TMP/work/"
(cd "$TMP/work" && PATH=$PREFIX/bin:$PATH && hash -r && [ "$(command -v pimconv)" = "$PREFIX/bin/pimconv" ] &&
   eval "$IMPORT" && eval "$MODELS" >"$TMP/models.out" && eval "$CHECK") >"$TMP/out" 2>"$TMP/err" ||
  { echo "FAIL: the tutorial's commands with the installed pimconv"; cat "$TMP/err"; fail=1; }
# The ranking's lines as the README shows them, up to its "...".
awk '$1 == "$" && $2 == "pimconv" && $3 == "models" { on = 1; next } on && /^ *\.\.\./ { exit } on { sub(/^   /, ""); print }' \
  "$ROOT/README.md" >"$TMP/want"
head -n "$(wc -l <"$TMP/want")" "$TMP/models.out" >"$TMP/got"
[ -s "$TMP/want" ] || { echo "FAIL: the tutorial ranking not found in the README"; fail=1; }
same "tutorial ranking" "$TMP/want" "$TMP/got"
awk '$1 == "$" && $2 == "pimconv" && $3 == "check" { on = 1; next } on && /```/ { exit } on && !/^ *--/ { sub(/^   /, ""); print }' \
  "$ROOT/README.md" >"$TMP/want"
[ -s "$TMP/want" ] || { echo "FAIL: the tutorial check table not found in the README"; fail=1; }
same "tutorial check table" "$TMP/want" "$TMP/out"

# The Python module, when the build has it: found by the system python3 with
# no further step for the default prefix (~/.local: the user site, here of a
# HOME of the test's own), and under PREFIX's lib/pythonX.Y/site-packages.
if ls "$BUILD"/python/pimconv*.so >/dev/null 2>&1; then
  SITE=$(/usr/bin/python3 -c 'import sys, sysconfig
print(sysconfig.get_paths("posix_prefix", vars={"base": sys.argv[1], "platbase": sys.argv[1]})["platlib"])' "$PREFIX")
  grep -qxF "installed the Python module pimconv in $SITE" "$TMP/install.log" ||
    { echo "FAIL: ./run install says where the module went"; cat "$TMP/install.log"; fail=1; }
  (cd / && PYTHONPATH=$SITE /usr/bin/python3 -c 'import pimconv; print(pimconv.Phone(model="Demo-F4"))') \
    >"$TMP/py" 2>&1 && grep -qxF "pimconv.Phone(model='Demo-F4', family='PHONE_FAMILY_4')" "$TMP/py" ||
    { echo "FAIL: the module installed in PREFIX"; cat "$TMP/py"; fail=1; }
  [ -f "$SITE/pimconv.pyi" ] || { echo "FAIL: the stub is not installed"; fail=1; }
  mkdir -p "$TMP/home"
  if HOME=$TMP/home PIMCONV_BUILD_DIR=$BUILD bash "$ROOT/run" install >"$TMP/install-home.log" 2>&1; then
    (cd / && HOME=$TMP/home /usr/bin/python3 -c 'import pimconv; print(pimconv.__file__)') >"$TMP/py" 2>&1 &&
      grep -q "^$TMP/home/.local/lib/python3[.0-9]*/site-packages/pimconv" "$TMP/py" ||
      { echo "FAIL: import pimconv after ./run install into ~/.local"; cat "$TMP/install-home.log" "$TMP/py"; fail=1; }
  else
    echo "FAIL: ./run install into ~/.local"; cat "$TMP/install-home.log"; fail=1
  fi
fi
exit $fail
