"""read, write and check give what the tool gives, on every phone text of
the shared corpus, as stored and with CR LF line ends: the same records,
read losses, texts (byte for byte) and check items."""

import json
import warnings

import pytest

import pimconv
from conftest import CONFIG, CORPUS, ROOT, as_json, run_tool

PROFILE_0 = ROOT / "config" / "profiles" / "example-0.json"
# (tool options, Phone arguments)
# Each phone with a fixed zone and clock: a task without a date is written
# with today's, and the tool and the module run at different moments.
CLOCK = ["--tz", "Europe/Berlin", "--now", "2024-06-01T12:00:00"]
CLOCK_ARGS = dict(tz="Europe/Berlin", now="2024-06-01T12:00:00")
PHONES = [
    (["--model", "Demo-F4"] + CLOCK, dict(model="Demo-F4", **CLOCK_ARGS)),
    (["--family", "PHONE_MODEL_HSP", "--model", "Hsp"] + CLOCK, dict(family="PHONE_MODEL_HSP", model="Hsp", **CLOCK_ARGS)),
    (["--family", "PHONE_FAMILY_0", "--model", "Profile-0", "--profile", PROFILE_0] + CLOCK,
     dict(family="PHONE_FAMILY_0", model="Profile-0", profile=PROFILE_0, **CLOCK_ARGS)),
]
TARGET = "Sample-ShortName"


def corpus_cases():
    if not CORPUS.is_dir():
        return []
    cases = []
    for folder in ("vcard21", "vcal10", "other"):
        for f in sorted((CORPUS / folder).glob("*")):
            if f.suffix == ".xml" or not f.is_file():
                continue
            kinds = {".vcf": ["contact"], ".vnt": ["memo"]}.get(f.suffix, ["event", "task"])
            cases += [(f, kind) for kind in kinds]
    return cases


def notes_of(stderr):
    """The tool's lines about the input as a whole (skipped components, an
    input not read whole), without its prefix."""
    lines = [l[len("pimconv: "):] for l in stderr.splitlines()]
    return [l for l in lines if ": skipped " in l or "the rest of the input is not read" in l]


@pytest.mark.skipif(not CORPUS.is_dir(), reason="no ../shared/corpus")
@pytest.mark.parametrize("path,kind", corpus_cases(), ids=lambda v: getattr(v, "name", v))
@pytest.mark.parametrize("phone", range(len(PHONES)))
def test_same_as_the_tool(tmp_path, path, kind, phone):
    options, arguments = PHONES[phone]
    p = pimconv.Phone(**arguments)
    crlf = tmp_path / (path.name + ".crlf")
    crlf.write_bytes(path.read_bytes().replace(b"\r\n", b"\n").replace(b"\n", b"\r\n"))
    checked = None
    for source, data in ((path, path), (crlf, crlf.read_bytes())):
        report = tmp_path / "report.json"
        status, out, err = run_tool("import", "--type", kind, "--config", CONFIG, *options, "-q",
                                    "--report-json", report, source)
        assert status in (0, 1), err
        expected = json.loads(out)
        with warnings.catch_warnings(record=True) as caught:
            warnings.simplefilter("always")
            records, losses = p.read(data, kind=kind, report=True, strict=False)
        converted = [r for r in records if r is not None]
        assert as_json(converted) == expected
        assert losses == json.loads(report.read_text())["losses"]
        assert len(records) - len(converted) == err.count(": not converted")
        if data is path:  # named as the tool names it
            assert [str(w.message) for w in caught] == notes_of(err)
        if not converted:
            continue
        records_file = tmp_path / "records.json"
        records_file.write_bytes(out)
        status, text, err = run_tool("export", "--type", kind, "--config", CONFIG, *options, records_file)
        assert status in (0, 1), err
        assert p.write(converted, kind=kind, strict=False, binary=True) == text
        if checked is None:
            status, out, err = run_tool("check", "--type", kind, "--config", CONFIG, "--to-model", TARGET,
                                        *CLOCK, "--json", "-q", records_file)
            assert status in (0, 1), err
            checked = pimconv.Phone(model=TARGET, **CLOCK_ARGS).check(converted, kind=kind)
            assert checked == json.loads(out)["items"]
