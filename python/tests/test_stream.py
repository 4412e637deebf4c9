"""iter_read streams: a large text read from a path or a binary file object
keeps memory bounded by the largest item, and gives the records read gives."""

import pathlib
import resource

import pimconv
from conftest import ROOT

CARD = (b"BEGIN:VCARD\r\nVERSION:2.1\r\nN:Svensson;Lars %d;;;\r\nTEL;CELL:+46701234567\r\n"
        b"NOTE:" + b"x" * 2000 + b"\r\nEND:VCARD\r\n")


def peak_mb():
    return resource.getrusage(resource.RUSAGE_SELF).ru_maxrss / 1024


def test_iter_read_gives_what_read_gives():
    phone = pimconv.Phone(model="Demo-F4")
    path = ROOT / "examples" / "contact.vcf"
    records = phone.read(path, kind="contact")
    assert list(phone.iter_read(path, kind="contact")) == records
    with open(path, "rb") as f:
        assert list(phone.iter_read(f, kind="contact")) == records
    assert phone.read(path.read_text(), kind="contact") == records
    pairs = list(phone.iter_read(path.read_bytes(), kind="contact", report=True))
    assert [r for r, _ in pairs] == records
    assert [row for _, losses in pairs for row in losses] == phone.read(path, kind="contact", report=True)[1]


def test_a_large_file_streams_in_bounded_memory(tmp_path):
    path = tmp_path / "large.vcf"
    cards = 30000  # about 63 MB
    with open(path, "wb") as f:
        for start in range(0, cards, 1000):
            f.write(b"".join(CARD.replace(b"%d", str(i).encode()) for i in range(start, start + 1000)))
    size_mb = path.stat().st_size / (1 << 20)
    phone = pimconv.Phone(model="Demo-F4")
    before = peak_mb()
    count = 0
    for record in phone.iter_read(path, kind="contact"):
        count += 1
    with open(path, "rb") as f:
        for i, record in enumerate(phone.iter_read(f, kind="contact")):
            assert record["firstName"] == "Lars %d" % i
    assert count == cards
    growth = peak_mb() - before
    assert growth < size_mb / 3, "peak grew by %.1f MB over a %.1f MB file" % (growth, size_mb)
