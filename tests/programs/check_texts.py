#!/usr/bin/python3
"""Looks for the texts that tell the two programs apart in the built
programs themselves: each edition's own texts stand in its program and not
in the other one (so neither program carries the other's window, link
component or dialog). A text counts as present in either of the encodings
a program keeps its texts in (UTF-8 and UTF-16). Usage:
check_texts.py CURRENT_PROGRAM EARLIER_PROGRAM; exits 0 when all hold."""
import sys

EARLIER_ONLY = [
    "Slave Global Error: #",                 # the earlier link component's status
    "MB Master V2013-06-18",                 # its caption in the earlier window
    "Configuration software for QM4870V",    # the earlier titles
    "QM4870V beállító program",
    "Skála:",
]
CURRENT_ONLY = [
    "Slave Error: #",                        # the current link component's status
    "Master v2017.01.23.",                   # its caption in the current window
    "Configuration software for QM4870 V",   # the current titles
    "QM4870 V beállító program",
    "This software is not compatible with the instrument.",  # the firmware dialog
    "Nem megfelelő szoftver verzió!",
]


def holds(data, text):
    return text.encode("utf-8") in data or text.encode("utf-16-le") in data


def main():
    current = open(sys.argv[1], "rb").read()
    earlier = open(sys.argv[2], "rb").read()
    failures = 0
    for text in EARLIER_ONLY:
        ok = holds(earlier, text) and not holds(current, text)
        print(("ok    " if ok else "FAIL  ") + "only the earlier program has %r" % text)
        failures += not ok
    for text in CURRENT_ONLY:
        ok = holds(current, text) and not holds(earlier, text)
        print(("ok    " if ok else "FAIL  ") + "only the current program has %r" % text)
        failures += not ok
    print("%d failed" % failures if failures else "all checks passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
