#!/usr/bin/python3
# python3-vobject: parse every item of the file and serialise it again. Items
# are handed over one by one (as a host does), so an item the parser refuses
# costs only that item.
import logging, resource, sys, time
import vobject

logging.disable(logging.CRITICAL)

def split(data, end_word):
    items, start = [], 0
    while True:
        i = data.find(end_word, start)
        if i < 0:
            return items
        j = i + len(end_word)
        while j < len(data) and data[j] in "\r\n":
            j += 1
        items.append(data[start:j])
        start = j

def main():
    data = open(sys.argv[1], encoding="utf-8", errors="replace").read()
    items = split(data, sys.argv[2])
    passes = int(sys.argv[3]) if len(sys.argv) > 3 else 5
    best_read = best_write = 1e9
    parsed = 0
    for _ in range(passes):
        t0 = time.monotonic()
        objs = []
        for item in items:
            try:
                objs.append(vobject.readOne(item, ignoreUnreadable=True))
            except Exception:
                pass
        t1 = time.monotonic()
        for o in objs:
            try:
                o.serialize()
            except Exception:
                pass
        t2 = time.monotonic()
        parsed = len(objs)
        best_read = min(best_read, t1 - t0)
        best_write = min(best_write, t2 - t1)
    size = len(data.encode("utf-8"))
    print("%.2f %.2f %d %d" % (size / 1e6 / best_read, size / 1e6 / best_write,
                               resource.getrusage(resource.RUSAGE_SELF).ru_maxrss, parsed))

main()
