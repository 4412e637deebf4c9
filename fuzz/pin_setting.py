#!/usr/bin/env python3
"""Pins the setting of a kept fuzz input.

The text targets take their setting (item kind, family, model, ...) from a
hash of the whole input (TextSelector.h). This appends line ends (CR and LF,
which end the text's last line and add blank lines after it) to a text until
the hash gives the setting wanted, so that a kept input replays the setting
it was found with.

  pin_setting.py TARGET --from-prefixed IN OUT
      IN starts with the selector bytes the target read before the hash
      (2 bytes; entry: 4); OUT is the rest, pinned to the same setting.
  pin_setting.py TARGET --bytes B0,B1[,B2,B3] IN OUT
      pins the text IN to the setting of these selector bytes.
  pin_setting.py TARGET --show IN
      prints the setting IN runs with.
"""
import sys

PREFIX = {"roundtrip": 2, "contact": 2, "calendar": 2, "entry": 4, "devinf": 1}
CONTACT_MODELS = 9  # kModels of contact_fuzz.cpp
CALENDAR_MODELS = 8  # kModels of calendar_fuzz.cpp


def selector(data, h=None):
    """Selector bytes of data; h continues an unmixed FNV-1a state."""
    if h is None:
        h = 2166136261
    for b in data:
        h = ((h ^ b) * 16777619) & 0xFFFFFFFF
    return h


def mix(h):
    h ^= h >> 16
    h = (h * 0x85EBCA6B) & 0xFFFFFFFF
    h ^= h >> 13
    h = (h * 0xC2B2AE35) & 0xFFFFFFFF
    h ^= h >> 16
    return [h & 0xFF, (h >> 8) & 0xFF, (h >> 16) & 0xFF, h >> 24]


def setting(target, b):
    """What the target decides from selector bytes b (as its source reads them)."""
    if target == "roundtrip":
        return (b[0] % 3, (b[0] // 3) % 7, b[1] & 15, (b[1] >> 4) & 1)
    if target == "contact":
        return (b[0] % 7, (b[0] // 7) % 2, b[1] % CONTACT_MODELS, (b[1] // CONTACT_MODELS) % 2)
    if target == "calendar":
        return (b[0] % 7, (b[0] // 7) % 2, b[1] % CALENDAR_MODELS)
    if target == "devinf":
        return (b[0] % 7, b[0] >> 4)
    if target == "entry":
        common = (b[0] & 1, (b[0] >> 1) % 7, b[1] % 7, b[2] & 15, (b[2] >> 4) & 1)
        if not b[0] & 1:
            return common
        # The profile-driven class: whether there is a model, the profile and
        # the decode mode (the model and the UTC flags are left to the hash:
        # the whole setting is too large to pin with line ends).
        return common[:3] + ((b[2] >> 5) & 1, b[3] % 3, (b[3] >> 2) % 7)
    raise SystemExit("no setting known for target " + target)


def pin(target, text, wanted, longest=20):
    states = [(b"", selector(text))]
    for _ in range(longest + 1):
        for tail, h in states:
            if setting(target, mix(h)) == wanted:
                return text + tail
        states = [(tail + c, selector(c, h)) for tail, h in states for c in (b"\r", b"\n")]
        if len(states) > 1 << 18:
            break
    raise SystemExit("no line ends found for the setting")


def main(argv):
    if len(argv) < 4:
        raise SystemExit(__doc__)
    target, mode = argv[1], argv[2]
    if mode == "--show":
        print(setting(target, mix(selector(open(argv[3], "rb").read()))))
        return
    if mode == "--from-prefixed" and len(argv) == 5:
        data = open(argv[3], "rb").read()
        n = PREFIX[target]
        wanted, text, out = setting(target, list(data[:n]) + [0] * (4 - n)), data[n:], argv[4]
    elif mode == "--bytes" and len(argv) == 6:
        b = [int(x, 0) for x in argv[3].split(",")]
        wanted, text, out = setting(target, b + [0] * (4 - len(b))), open(argv[4], "rb").read(), argv[5]
    else:
        raise SystemExit(__doc__)
    open(out, "wb").write(pin(target, text, wanted))


if __name__ == "__main__":
    main(sys.argv)
