#!/usr/bin/env python3
"""Measures candidate models for the Generic model of config/example.json.

For each candidate it gives two figures over phone texts (the shared
corpus and our own fixtures; cards as contacts, calendars as events and tasks):
  unread  lines that `import --report` says were not read;
  kept    non-empty members of the imported records that come back, in the
          same member with the same value, after `export` and `import` with
          the same model (the round trip of a user who edits a backup and
          writes it back with the same model);
and `members`, the number of non-empty members the round trip starts from.

usage: generic_model.py PIMCONV CONFIG DIR[:DIR...] OUT.json CANDIDATE...
(the .vcf and .vcs files of the folders are measured)
A candidate is NAME, or NAME+GROUP+GROUP...: that model's family and groups,
with the named groups or predicates added (-GROUP removes one); @FAMILY
instead of NAME starts from the family's plain model, and measures reading only.
"""
import concurrent.futures
import json
import os
import re
import subprocess
import sys

PIMCONV, CONFIG, FOLDERS, OUT = sys.argv[1], sys.argv[2], sys.argv[3].split(":"), sys.argv[4]
CANDIDATES = sys.argv[5:]
FIXED = ["--tz", "Europe/Berlin", "--now", "2024-06-01T12:00:00", "-q"]


def texts():
    """Every card as contacts, every calendar as events and as tasks."""
    for folder in FOLDERS:
        for name in sorted(os.listdir(folder)):
            kinds = ("contact",) if name.endswith(".vcf") else ("event", "task") if ".vcs" in name else ()
            for kind in kinds:
                yield os.path.join(folder, name), kind


def pimconv(args, data=None):
    return subprocess.run([PIMCONV] + args + FIXED, input=data, capture_output=True, timeout=120)


def non_empty(value):
    return value not in ("", None, 0)


def measure_file(config, model, path, kind, round_trip):
    phone = ["--type", kind, "--config", config, "--model", model]
    first = pimconv(["import"] + phone + ["--report", path])
    m = re.search(rb"(\d+) lines? not read", first.stderr)
    unread = int(m.group(1)) if m else 0
    records = json.loads(first.stdout or b"[]")
    if not records or not round_trip:
        return unread, 0, 0, {}
    text = pimconv(["export"] + phone + ["-"], json.dumps(records).encode()).stdout
    again = json.loads(pimconv(["import"] + phone + ["-"], text).stdout or b"[]")
    members = kept = 0
    lost = {}
    for i, record in enumerate(records):
        back = again[i] if i < len(again) else {}
        for key, value in record.items():
            if key in ("itemKey", "itemTime") or not non_empty(value):
                continue
            members += 1
            if back.get(key) == value:
                kept += 1
            else:
                lost[kind + " " + key] = lost.get(kind + " " + key, 0) + 1
    return unread, members, kept, lost


def candidate_config(candidate, base, folder):
    """The configuration with a model named after the candidate."""
    parts = re.split(r"([+-])", candidate)
    name = candidate
    config = json.loads(json.dumps(base))
    if parts[0].startswith("@"):
        # A family's plain model: no group or predicate of its own.
        config["models"].append({"name": name, "family": parts[0][1:], "orderedEmail": 0})
    elif name != parts[0]:
        generic = next(m for m in config["models"] if m["name"] == parts[0])
        config["models"].append(dict(generic, name=name))
        for kind in ("groups", "predicates"):
            for members in config[kind].values():
                if parts[0] in members:
                    members.append(name)
    for sign, group in zip(parts[1::2], parts[2::2]):
        kind = "groups" if group in config["groups"] else "predicates"
        members = config[kind].setdefault(group, [])
        if sign == "+":
            members.append(name)
        elif name in members:
            members.remove(name)
    path = os.path.join(folder, re.sub(r"[^A-Za-z0-9]+", "_", candidate) + ".json")
    with open(path, "w") as f:
        json.dump(config, f)
    return path, name


def main():
    base = json.load(open(CONFIG))
    folder = os.path.dirname(os.path.abspath(OUT))
    jobs = {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        for candidate in CANDIDATES:
            config, name = candidate_config(candidate, base, folder)
            jobs[candidate] = [pool.submit(measure_file, config, name, p, k, not candidate.startswith("@"))
                               for p, k in texts()]
        result = {}
        for candidate, futures in jobs.items():
            unread = members = kept = 0
            lost = {}
            for f in futures:
                u, m, k, l = f.result()
                unread, members, kept = unread + u, members + m, kept + k
                for key, n in l.items():
                    lost[key] = lost.get(key, 0) + n
            result[candidate] = {"unread": unread, "members": members, "kept": kept,
                                 "lost": dict(sorted(lost.items()))}
    json.dump(result, open(OUT, "w"), indent=1)


main()
