"""Several phones on several threads give what each gives alone, and the
GIL is released while the library converts."""

import json
import threading

import pimconv
from conftest import ROOT

EXAMPLES = ROOT / "examples"


def work(phone, kind, records, rounds, out):
    for _ in range(rounds):
        text = phone.write(records, kind=kind)
        out.append((text, phone.read(text, kind=kind)))


def test_two_threads_two_phones():
    jobs = [
        (pimconv.Phone(model="Demo-F4", tz="Europe/Berlin"), "contact",
         json.loads((EXAMPLES / "contact.json").read_text())),
        (pimconv.Phone(model="Sample-IsUseUTCA", tz="Asia/Tokyo", now="2024-03-30T12:00:00"), "event",
         json.loads((EXAMPLES / "event.json").read_text())),
    ]
    alone = []
    for phone, kind, records in jobs:
        out = []
        work(phone, kind, records, 1, out)
        alone.append(out[0])
    results = [[], []]
    threads = [threading.Thread(target=work, args=(*job, 50, results[i])) for i, job in enumerate(jobs)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    for i in range(2):
        assert len(results[i]) == 50
        assert all(r == alone[i] for r in results[i])


def test_the_gil_is_released_while_converting():
    phone = pimconv.Phone(model="Demo-F4")
    records = [json.loads((EXAMPLES / "contact.json").read_text())] * 20000
    ticks = 0
    done = threading.Event()

    def count():
        nonlocal ticks
        while not done.is_set():
            ticks += 1

    counter = threading.Thread(target=count)
    counter.start()
    try:
        before = ticks
        phone.write(records, kind="contact")  # one call of some 100 ms
        during = ticks - before
    finally:
        done.set()
        counter.join()
    assert during > 1000
