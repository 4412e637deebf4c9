"""Shared helpers: the tool built beside the module, the source tree, the
phone corpus, and records as the record JSON writes them."""

import datetime
import json
import os
import pathlib
import subprocess

import pytest

ROOT = pathlib.Path(os.environ.get("PIMCONV_ROOT", pathlib.Path(__file__).resolve().parents[2]))
TOOL = os.environ.get("PIMCONV_TOOL", str(ROOT / "build" / "tools" / "pimconv" / "pimconv"))
CONFIG = ROOT / "config" / "example.json"
CORPUS = ROOT.parent / "shared" / "corpus"


def run_tool(*args, stdin=None):
    """pimconv ARGS: (status, stdout bytes, stderr text)."""
    done = subprocess.run([TOOL, *map(str, args)], input=stdin, capture_output=True)
    return done.returncode, done.stdout, done.stderr.decode("utf-8", "replace")


def as_json(value):
    """A record (or any value) as the record JSON holds it: dates as text."""
    if isinstance(value, datetime.datetime):
        v = value
        return f"{v.year:04d}-{v.month:02d}-{v.day:02d}T{v.hour:02d}:{v.minute:02d}:{v.second:02d}"
    if isinstance(value, dict):
        return {k: as_json(v) for k, v in value.items()}
    if isinstance(value, list):
        return [as_json(v) for v in value]
    return value


@pytest.fixture
def tool():
    return run_tool


@pytest.fixture(scope="session")
def root():
    return ROOT
