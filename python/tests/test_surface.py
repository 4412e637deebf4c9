"""The module as a Python user meets it: the README's example, help, the
stub, repr, models()."""

import ast
import contextlib
import io
import json
import os
import pathlib
import pydoc
import re

import pimconv
from conftest import CONFIG, ROOT, run_tool

STUB = pathlib.Path(__file__).resolve().parents[1] / "pimconv.pyi"


def test_the_readme_example_runs(monkeypatch):
    readme = (ROOT / "README.md").read_text()
    code = re.search(r"### Using the library from Python.*?```python\n(.*?)```", readme, re.S).group(1)
    monkeypatch.chdir(ROOT)
    out = io.StringIO()
    with contextlib.redirect_stdout(out):
        exec(compile(code, "README.md", "exec"), {})
    assert "Dupont 1979-09-21 00:00:00" in out.getvalue()


def test_help_shows_every_parameter():
    text = pydoc.render_doc(pimconv.Phone, renderer=pydoc.plaintext)
    for name in ("model", "family", "config", "devinf", "profile", "tz", "now", "ordered_email", "max_item_bytes"):
        assert re.search(r"\b%s\b.*=" % name, text), name
    for name in ("read", "iter_read", "write", "check"):
        assert getattr(pimconv.Phone, name).__doc__


def test_the_stub_names_what_the_module_has():
    tree = ast.parse(STUB.read_text())
    stubbed = {n.name for n in tree.body if isinstance(n, (ast.ClassDef, ast.FunctionDef))}
    public = {n for n in dir(pimconv) if not n.startswith("_")}
    assert stubbed == public
    phone = next(n for n in tree.body if isinstance(n, ast.ClassDef) and n.name == "Phone")
    methods = {n.name for n in phone.body if isinstance(n, ast.FunctionDef) and not n.name.startswith("__")}
    assert methods == {n for n in dir(pimconv.Phone) if not n.startswith("_")}
    for name in public:
        assert getattr(pimconv, name).__doc__, name


def test_repr_names_model_and_family():
    assert repr(pimconv.Phone(model="Demo-F4")) == "pimconv.Phone(model='Demo-F4', family='PHONE_FAMILY_4')"
    profile = ROOT / "config" / "profiles" / "example-p.json"
    assert repr(pimconv.Phone(family=0x50006, profile=profile)) == (
        "pimconv.Phone(family='PHONE_MODEL_HSP', profile=%r)" % str(profile))
    phone = pimconv.Phone(model="Demo-F4")
    assert (phone.model, phone.family) == ("Demo-F4", "PHONE_FAMILY_4")


def test_models_lists_the_catalogue():
    status, out, err = run_tool("models", "--json", "--config", CONFIG)
    assert status == 0, err
    listed = pimconv.models()
    assert listed == pimconv.models(CONFIG) == pimconv.models(os.fspath(CONFIG)) == json.loads(out)["models"]
    assert [m["name"] for m in listed] == [m["name"] for m in json.loads(CONFIG.read_text())["models"]]
