"""Errors are exceptions under pimconv.Error with the tool's messages; bad
input of any shape never takes the interpreter down."""

import io
import json
import pathlib

import pytest

import pimconv
from conftest import CONFIG, ROOT, run_tool

CONTACT_VCF = ROOT / "examples" / "contact.vcf"
CALENDAR_ONLY = """<DevInf xmlns="syncml:devinf"><VerDTD>1.1</VerDTD>
<CTCap><CTType>text/x-vcalendar</CTType><PropName>BEGIN</PropName><ValEnum>VCALENDAR</ValEnum>
<PropName>SUMMARY</PropName></CTCap></DevInf>
"""


def tool_message(*args):
    """The tool's last line on standard error, without its prefix."""
    status, _, err = run_tool(*args)
    assert status != 0
    return err.strip().splitlines()[-1][len("pimconv: "):]


@pytest.mark.parametrize("arguments,tool_options,option", [
    (dict(model="No-Such-Phone"), ["--model", "No-Such-Phone"], "model"),
    (dict(family="PHONE_FAMILY_9"), ["--family", "PHONE_FAMILY_9"], "family"),
    (dict(model="Demo-F4", tz="Mars/Olympus_Mons"), ["--model", "Demo-F4", "--tz", "Mars/Olympus_Mons"], "tz"),
    (dict(model="Demo-F4", now="yesterday"), ["--model", "Demo-F4", "--now", "yesterday"], "now"),
    (dict(model="Demo-F4", config="no-such.json"), ["--model", "Demo-F4", "--config", "no-such.json"], None),
    (dict(model="Demo-F4", devinf=ROOT / "README.md"), ["--model", "Demo-F4", "--devinf", ROOT / "README.md"], None),
    (dict(model="Demo-F4", profile=ROOT / "examples" / "contact.json"),
     ["--model", "Demo-F4", "--profile", ROOT / "examples" / "contact.json"], None),
])
def test_setup_errors_name_the_option(arguments, tool_options, option):
    arguments.setdefault("config", CONFIG)
    if "--config" not in tool_options:
        tool_options = ["--config", CONFIG, *tool_options]
    expected = tool_message("import", "--type", "contact", *tool_options, CONTACT_VCF)
    with pytest.raises(pimconv.SetupError) as e:
        pimconv.Phone(**arguments)
    assert e.value.option == option
    assert str(e.value) == (expected[2:] if option else expected)
    assert isinstance(e.value, pimconv.Error)


def test_setup_errors_of_the_python_side():
    with pytest.raises(pimconv.SetupError, match='^no phone given: use family=, or model= with a model') as e:
        pimconv.Phone()
    assert e.value.option is None
    with pytest.raises(pimconv.SetupError, match="^ordered_email: expected 0 or 1$"):
        pimconv.Phone(model="Demo-F4", ordered_email=2)
    with pytest.raises(pimconv.SetupError, match="^profile: give devinf= or profile=, not both$"):
        pimconv.Phone(model="Demo-F4", devinf="a.xml", profile="b.json")
    with pytest.raises(TypeError):
        pimconv.Phone("Demo-F4")  # keywords only


def test_a_devinf_without_the_kind_fails_for_that_kind_only(tmp_path):
    devinf = tmp_path / "calendar-only.xml"
    devinf.write_text(CALENDAR_ONLY)
    expected = tool_message("import", "--type", "contact", "--config", CONFIG, "--model", "Demo-F4",
                            "--devinf", devinf, CONTACT_VCF)
    phone = pimconv.Phone(model="Demo-F4", devinf=devinf)
    assert phone.read(b"", kind="event") == []
    with pytest.raises(pimconv.SetupError) as e:
        phone.read(CONTACT_VCF, kind="contact")
    assert (e.value.option, str(e.value)) == ("devinf", "devinf: " + expected)
    with pytest.raises(pimconv.SetupError):
        phone.write({}, kind="contact")


@pytest.mark.parametrize("records,error", [
    ([{"firstName": "A"}, {"nickName": "B"}], ("/1/nickName", "unknown key", 1)),
    ([{"firstName": 3}], ("/0/firstName", "expected a string", 0)),
    ([{"sensitivity": 2**40}], ("/0/sensitivity", "expected an integer in range", 0)),
    ([{"sensitivity": 2**70}], ("/0/sensitivity", "expected an integer in range", 0)),
    ([{"birthday": "soon"}], ("/0/birthday", "expected a date as YYYY-MM-DDTHH:MM:SS", 0)),
    ([{"birthday": 5}], ("/0/birthday", 'expected a date text, null, "invalid" or "empty"', 0)),
    ([["firstName"]], ("/0", "expected a record object", 0)),
    ({"firstName": 3}, ("/firstName", "expected a string", None)),
])
def test_record_errors_give_the_json_path(tmp_path, records, error):
    records_file = tmp_path / "records.json"
    records_file.write_text(json.dumps(records))
    expected = tool_message("export", "--type", "contact", "--config", CONFIG, "--model", "Demo-F4", records_file)
    phone = pimconv.Phone(model="Demo-F4")
    for call in (phone.write, phone.check):
        with pytest.raises(pimconv.RecordError) as e:
            call(records, kind="contact")
        assert str(e.value) == expected[len(str(records_file)) + 2:]
        assert (e.value.path, e.value.reason, e.value.index) == error


def test_record_values_python_has_and_json_has_not():
    phone = pimconv.Phone(model="Demo-F4")
    with pytest.raises(pimconv.RecordError, match=r"^/0/firstName: expected a string, an integer, a datetime or "
                       r"None, not object$"):
        phone.write([{"firstName": object()}], kind="contact")
    import datetime
    aware = datetime.datetime(2024, 5, 1, tzinfo=datetime.timezone.utc)
    with pytest.raises(pimconv.RecordError, match=r"^/0/birthday: expected a local time"):
        phone.write([{"birthday": aware}], kind="contact")
    with pytest.raises(TypeError):
        phone.write("BEGIN:VCARD", kind="contact")


def test_not_converted_gives_the_item_and_why(tmp_path):
    phone = pimconv.Phone(model="Demo-F4", max_item_bytes=100)
    expected = tool_message("import", "--type", "contact", "--config", CONFIG, "--model", "Demo-F4",
                            "--max-item-bytes", "100", "-q", CONTACT_VCF)
    with pytest.raises(pimconv.NotConverted) as e:
        phone.read(CONTACT_VCF, kind="contact")
    assert str(e.value) == expected
    assert (e.value.index, e.value.line) == (0, 1)
    assert e.value.cause.startswith("too large (")
    # Not strict: the item reads as None, so that records[i] stays item i.
    first, second = phone.read(CONTACT_VCF, kind="contact", strict=False)
    assert first is None and second["lastName"] == "Svensson"

    # The profile-driven writer without a model reads the current model.
    profile = ROOT / "config" / "profiles" / "example-p.json"
    records_file = ROOT / "examples" / "contact.json"
    status, _, err = run_tool("export", "--type", "contact", "--config", CONFIG, "--profile", profile, records_file)
    lines = [l for l in err.splitlines() if ": item " in l]
    no_model = pimconv.Phone(profile=profile)
    records = json.loads(records_file.read_text())
    if lines:  # the tool fails these items: so does the module, with the same reason
        with pytest.raises(pimconv.NotConverted) as e:
            no_model.write(records, kind="contact")
        assert lines[0].endswith(str(e.value))
    else:
        assert no_model.write(records, kind="contact", binary=True) == run_tool(
            "export", "--type", "contact", "--config", CONFIG, "--profile", profile, records_file)[1]


def test_inputs_that_are_no_text():
    phone = pimconv.Phone(model="Demo-F4")
    with pytest.raises(ValueError, match='^kind: expected contact, event, task or memo, not "note"$'):
        phone.read(b"", kind="note")
    with pytest.raises(FileNotFoundError) as e:
        phone.read(pathlib.Path("/no/such/file.vcf"), kind="contact")
    assert str(e.value.args[1]) == "/no/such/file.vcf: cannot read (No such file or directory)"
    with pytest.raises(IsADirectoryError):
        phone.read(ROOT, kind="contact")
    with pytest.raises(TypeError):
        phone.read(12, kind="contact")
    with pytest.raises(TypeError, match="binary mode"):
        phone.read(io.StringIO("BEGIN:VCARD\n"), kind="contact")

    class Broken(io.RawIOBase):
        def readable(self):
            return True

        def read(self, n=-1):
            raise RuntimeError("the device went away")

    with pytest.raises(RuntimeError, match="the device went away"):
        phone.read(Broken(), kind="contact")
    # Binary rubbish, zero bytes and lone surrogates are texts without items.
    for data in (bytes(range(256)) * 64, b"\0" * 10000, "BEGIN:VCARD\n\udcff\n", b"BEGIN:VCARD\n" * 1000):
        for kind in ("contact", "event", "task", "memo"):
            phone.read(data, kind=kind, strict=False)
