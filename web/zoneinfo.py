#!/usr/bin/env python3
"""The tzdata zones the page's module carries, from the system's tzdata.

    zoneinfo.py ZONEINFO OUT

writes OUT/zoneinfo/NAME for each zone file of ZONEINFO (right/ and posix/,
which repeat the zones, left out) and OUT/zone-links, one "NAME TARGET" a
line for each zone that is a link to another, which the module makes into
links of its own file system rather than carrying the file twice. Each file
keeps only its 64-bit data and rule text: the 32-bit block a file of
version 2 or later repeats them in is emptied, as a slim file has it.
"""
import os
import struct
import sys


def slim(data):
    if data[:4] != b"TZif" or data[4:5] < b"2" or len(data) < 44:
        return data
    isut, isstd, leap, times, types, chars = struct.unpack(">6L", data[20:44])
    block = times * 5 + types * 6 + chars + leap * 8 + isstd + isut
    if data[44 + block:48 + block] != b"TZif":
        return data
    return data[:20] + bytes(24) + data[44 + block:]


def main(source, out):
    zones = os.path.join(out, "zoneinfo")
    os.makedirs(zones, exist_ok=True)
    links = []
    for folder, dirs, files in os.walk(source):
        rel = os.path.relpath(folder, source)
        if rel.split(os.sep)[0] in ("right", "posix"):
            dirs[:] = []
            continue
        dirs.sort()
        for name in sorted(files):
            path = os.path.join(folder, name)
            zone = os.path.normpath(os.path.join(rel, name))
            if zone in ("localtime", "posixrules"):
                continue
            if os.path.islink(path):
                target = os.path.realpath(path)
                if target.startswith(os.path.realpath(source) + os.sep) and os.path.isfile(target):
                    links.append((zone, os.path.relpath(target, os.path.realpath(source))))
                continue
            with open(path, "rb") as f:
                data = f.read()
            if data[:4] != b"TZif":
                continue
            os.makedirs(os.path.join(zones, os.path.dirname(zone)), exist_ok=True)
            with open(os.path.join(zones, zone), "wb") as f:
                f.write(slim(data))
    with open(os.path.join(out, "zone-links"), "w") as f:
        for zone, target in links:
            f.write(f"{zone} {target}\n")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
