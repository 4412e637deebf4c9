"""Dates are datetime.datetime, None for no date, "invalid" and "empty" for
the two non-valid statuses, both ways; each phone converts in its own zone
and clock, as the tool with --tz and --now."""

import datetime
import json

import pytest

import pimconv
from conftest import CONFIG, ROOT, as_json, run_tool

EVENTS = ROOT / "examples" / "event.json"


def tool_export(tmp_path, kind, records, *options):
    path = tmp_path / "records.json"
    path.write_text(json.dumps(records))
    status, out, err = run_tool("export", "--type", kind, "--config", CONFIG, *options, path)
    assert status == 0, err
    return out


@pytest.mark.parametrize("python,json_value", [
    (None, None),
    (datetime.datetime(1979, 9, 21, 7, 30, 5), "1979-09-21T07:30:05"),
    (datetime.datetime(1979, 9, 21, 7, 30, 5, 999999), "1979-09-21T07:30:05"),  # to the second
    (datetime.date(1979, 9, 21), "1979-09-21"),
    ("1979-09-21T07:30:05", "1979-09-21T07:30:05"),
    ("invalid", "invalid"),
    ("empty", "empty"),
])
def test_dates_written_as_the_json_dates(tmp_path, python, json_value):
    phone = pimconv.Phone(model="Generic")
    text = phone.write({"lastName": "A", "birthday": python}, kind="contact", binary=True)
    assert text == tool_export(tmp_path, "contact", {"lastName": "A", "birthday": json_value}, "--model", "Generic")


def test_dates_read_as_datetime_or_none():
    phone = pimconv.Phone(model="Generic")
    text = phone.write([{"lastName": "A", "birthday": datetime.datetime(1979, 9, 21)}, {"lastName": "B"}],
                       kind="contact")
    first, second = phone.read(text, kind="contact")
    assert first["birthday"] == datetime.datetime(1979, 9, 21)
    assert type(first["birthday"]) is datetime.datetime
    assert second["birthday"] is None  # no date
    assert first["itemTime"] == datetime.datetime(1899, 12, 30)
    assert type(first["sensitivity"]) is int and type(first["lastName"]) is str


def test_each_phone_has_its_zone_and_clock(tmp_path):
    events = json.loads(EVENTS.read_text())
    now = "2024-03-30T12:00:00"
    zones = ("Europe/Berlin", "Asia/Tokyo", "America/Sao_Paulo")
    model = "Sample-IsUseUTCA"  # writes UTC: the text depends on the zone
    expected = {tz: tool_export(tmp_path, "event", events, "--model", model, "--tz", tz, "--now", now)
                for tz in zones}
    assert len(set(expected.values())) == len(zones)
    phones = {tz: pimconv.Phone(model=model, tz=tz, now=datetime.datetime(2024, 3, 30, 12)) for tz in zones}
    for _ in range(2):  # in turn: each conversion in its own phone's zone
        for tz in zones:
            text = phones[tz].write(events, kind="event", binary=True)
            assert text == expected[tz]
            back = phones[tz].read(text, kind="event")
            status, out, _ = run_tool("import", "--type", "event", "--config", CONFIG, "--model", model, "--tz", tz,
                                      "--now", now, "-", stdin=text)
            assert as_json(back) == json.loads(out)
    assert "tz='Asia/Tokyo'" in repr(phones["Asia/Tokyo"])
