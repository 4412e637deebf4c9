#!/usr/bin/python3
# python3-vobject: parse every item of the file and serialise it again. Items
# are handed over one by one (as a host does), so an item the parser refuses
# costs only that item.
import logging, os, resource, sys, time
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
    reads, writes = [], []
    parsed = written = 0
    for _ in range(passes):
        t0 = time.monotonic()
        objs = []
        for item in items:
            try:
                objs.append(vobject.readOne(item, ignoreUnreadable=True))
            except Exception:
                pass
        t1 = time.monotonic()
        written = 0
        for o in objs:
            try:
                written += len(o.serialize().encode("utf-8"))
            except Exception:
                pass
        t2 = time.monotonic()
        parsed = len(objs)
        reads.append(t1 - t0)
        writes.append(t2 - t1)
    size = os.path.getsize(sys.argv[1])
    # The line of PeerTiming.h: seconds as "median,min,max" over the passes.
    spread = lambda s: "%.6f,%.6f,%.6f" % (sorted(s)[len(s) // 2], min(s), max(s))
    print("%d %d %d %d %s %s" % (size, written, parsed, resource.getrusage(resource.RUSAGE_SELF).ru_maxrss,
                                 spread(reads), spread(writes)))

main()
