#!/usr/bin/python3
# The pimconv module against python3-vobject and the tool on the generated
# contacts: reading the text into dicts (vobject: its parse of every item)
# and writing the records back (vobject: its serialisation of what it
# parsed); the tool as a whole process, `pimconv import` of the file and
# `pimconv export` of its JSON. Median of PASSES passes, input in memory.
#
#   PYTHONPATH=build-bench/python python3 bench/python_bench.py build-bench/tools/pimconv/pimconv CONTACTS.vcf [PASSES]
import logging
import os
import subprocess
import sys
import tempfile
import time

import pimconv

PHONE = dict(family="PHONE_FAMILY_4", model="Bench-Model", tz="UTC", now="2025-01-01T00:00:00")
TOOL_PHONE = ["--type", "contact", "--family", "PHONE_FAMILY_4", "--model", "Bench-Model", "-q", "--tz", "UTC",
              "--now", "2025-01-01T00:00:00"]


def median(times):
    return sorted(times)[len(times) // 2]


def timed(passes, call):
    times, result = [], None
    for _ in range(passes):
        t0 = time.perf_counter()
        result = call()
        times.append(time.perf_counter() - t0)
    return median(times), result


def vobject_items(text):
    """Items as the peer table hands them to vobject: split at END:VCARD."""
    items, start, word = [], 0, "END:VCARD"
    while (i := text.find(word, start)) >= 0:
        j = i + len(word)
        while j < len(text) and text[j] in "\r\n":
            j += 1
        items.append(text[start:j])
        start = j
    return items


def main():
    tool, path = sys.argv[1], sys.argv[2]
    passes = int(sys.argv[3]) if len(sys.argv) > 3 else 5
    data = open(path, "rb").read()
    mb = len(data) / 1e6
    phone = pimconv.Phone(**PHONE)

    read_s, records = timed(passes, lambda: phone.read(data, kind="contact"))
    write_s, text = timed(passes, lambda: phone.write(records, kind="contact"))
    count = len(records)

    with tempfile.TemporaryDirectory() as tmp:
        json_path = os.path.join(tmp, "contacts.json")
        def tool_import():
            with open(json_path, "wb") as out:
                subprocess.run([tool, "import", *TOOL_PHONE, path], stdout=out, check=False)
        def tool_export():
            subprocess.run([tool, "export", *TOOL_PHONE, json_path], stdout=subprocess.DEVNULL, check=False)
        import_s, _ = timed(passes, tool_import)
        export_s, _ = timed(passes, tool_export)

    rows = [("pimconv module", read_s, write_s, count)]
    try:
        import vobject
        logging.disable(logging.CRITICAL)
        items = vobject_items(data.decode("utf-8", "replace"))
        def parse():
            objs = []
            for item in items:
                try:
                    objs.append(vobject.readOne(item, ignoreUnreadable=True))
                except Exception:
                    pass
            return objs
        def serialise(objs):
            for o in objs:
                try:
                    o.serialize()
                except Exception:
                    pass
        vpasses = max(1, passes // 5)
        vread_s, objs = timed(vpasses, parse)
        vwrite_s, _ = timed(vpasses, lambda: serialise(objs))
        rows.append(("python3-vobject", vread_s, vwrite_s, len(objs)))
    except ImportError:
        print("python3-vobject not installed: its row is left out", file=sys.stderr)
    rows.append(("pimconv import/export", import_s, export_s, count))

    print("%d contacts, %.1f MB; median of %d passes (vobject: %d)" % (count, mb, passes, max(1, passes // 5)))
    print("%-22s %10s %12s %10s %12s %8s" % ("", "read s", "read items/s", "write s", "write items/s", "items"))
    for name, r, w, n in rows:
        print("%-22s %10.3f %12.0f %10.3f %12.0f %8d" % (name, r, n / r, w, n / w, n))
    if len(rows) == 3:
        v = rows[1]
        print("module read: %.1fx vobject's parse (items/s), %.2fx the tool's import time" %
              ((count / read_s) / (v[3] / v[1]), read_s / import_s))
        print("module write: %.1fx vobject's serialisation (items/s), %.2fx the tool's export time" %
              ((count / write_s) / (v[3] / v[2]), write_s / export_s))


main()
