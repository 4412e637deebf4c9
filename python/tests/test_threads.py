"""Several phones on several threads convert at once, each in its own model,
zone and clock, and give what each gives alone; one phone shared by threads
is used by one at a time. The GIL is released while the library converts."""

import json
import threading

import pytest

import pimconv
from conftest import CORPUS, ROOT

EXAMPLES = ROOT / "examples"
EVENTS = json.loads((EXAMPLES / "event.json").read_text())
CONTACTS = json.loads((EXAMPLES / "contact.json").read_text())

# Phone arguments: other families and models, zones and clocks; the events
# of a UTC-writing model depend on the zone.
PHONES = [
    dict(model="Demo-F4", tz="Europe/Berlin", now="2024-03-30T12:00:00"),
    dict(model="Sample-IsUseUTCA", tz="Asia/Tokyo", now="2024-06-01T08:00:00"),
    dict(family="PHONE_MODEL_HSP", model="Hsp", tz="America/Sao_Paulo", now="2023-12-31T23:30:00"),
    dict(model="Sample-IsUseUTCA", tz="America/New_York", now="2024-11-03T01:30:00"),
]


def corpus_events():
    if not CORPUS.is_dir():
        return b""
    return b"".join(sorted(f.read_bytes() for f in (CORPUS / "vcal10").glob("*.vcs")))


def convert(phone, corpus):
    """Records to text and back for both kinds, and the corpus read and
    written again: everything a phone gives, as one value."""
    out = []
    for kind, records in (("event", EVENTS), ("contact", CONTACTS)):
        text = phone.write(records, kind=kind, binary=True)
        out.append((text, phone.read(text, kind=kind, report=True)))
    if corpus:
        read = phone.read(corpus, kind="event", strict=False)
        records = [r for r in read if r is not None]
        out.append((read, phone.write(records, kind="event", binary=True, strict=False)))
    return out


def run_threads(targets):
    errors = []

    def guarded(target):
        try:
            target()
        except BaseException as e:  # reported by the test's thread
            errors.append(e)

    threads = [threading.Thread(target=guarded, args=(t,)) for t in targets]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    if errors:
        raise errors[0]


@pytest.mark.filterwarnings("ignore")
@pytest.mark.parametrize("count", [2, 4])
def test_phones_on_threads_give_what_each_gives_alone(count):
    corpus = corpus_events()
    phones = [pimconv.Phone(**arguments) for arguments in PHONES[:count]]
    alone = [convert(p, corpus) for p in phones]
    # Other zones and models: each phone's own state is what is checked.
    assert len({repr(a[0][0]) for a in alone}) == count
    rounds = 8
    results = [[] for _ in phones]

    def work(i):
        return lambda: results[i].extend(convert(phones[i], corpus) for _ in range(rounds))

    run_threads([work(i) for i in range(count)])
    for i in range(count):
        assert len(results[i]) == rounds
        assert all(r == alone[i] for r in results[i]), PHONES[i]


class MeetingFile:
    """A binary file object whose reads come in small pieces; at its third
    read, one made while the library reads the items, it waits until every
    thread's file is at that point: this passes only when the threads are
    inside the library at once."""

    def __init__(self, data, barrier):
        self.data, self.pos, self.calls, self.barrier = data, 0, 0, barrier

    def read(self, size=-1):
        self.calls += 1
        if self.calls == 3:
            self.barrier.wait()
        chunk = self.data[self.pos:self.pos + min(size, 4096)]
        self.pos += len(chunk)
        return chunk


@pytest.mark.parametrize("count", [2, 4])
def test_conversions_on_threads_overlap(count):
    phones = [pimconv.Phone(**arguments) for arguments in PHONES[:count]]
    texts = [p.write([EVENTS] * 50, kind="event", binary=True) for p in phones]
    expected = [p.read(t, kind="event") for p, t in zip(phones, texts)]
    barrier = threading.Barrier(count, timeout=60)
    results = [None] * count

    def work(i):
        def run():
            results[i] = phones[i].read(MeetingFile(texts[i], barrier), kind="event")
        return run

    run_threads([work(i) for i in range(count)])
    assert results == expected


def test_one_phone_shared_by_threads_is_used_by_one_at_a_time():
    phone = pimconv.Phone(**PHONES[1])
    alone = convert(phone, b"")
    results = [[] for _ in range(4)]
    run_threads([lambda out=out: out.extend(convert(phone, b"") for _ in range(10)) for out in results])
    assert all(r == alone for out in results for r in out)


def test_the_gil_is_released_while_converting():
    phone = pimconv.Phone(model="Demo-F4")
    records = [CONTACTS] * 20000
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
