# SPDX-License-Identifier: MIT
"""Reads what Orca said and showed in braille from its debug file.

usage: orca_heard.py LOG count
         prints how many utterances and braille lines the log holds so far
       orca_heard.py LOG SINCE
         prints those after the first SINCE, one a line
       orca_heard.py LOG SINCE EXPECTED...
         exits 0 if, after the first SINCE of them, the log holds every EXPECTED in this order,
         speech and braille each (other output may come between) and none of those marked with a leading '!'; 1 if an
         EXPECTED has not come yet; 2 if one marked '!' has come.
         An EXPECTED is speech unless it starts with 'braille:'; each is matched whole, or as one
         of its alternatives where it has some, separated by ' || '.
"""
import re
import sys

ENTRY = re.compile(r"^\d\d:\d\d:\d\d\.\d+ - ")
# Orca indents the further lines of a multi-line entry by this much.
CONTINUATION = " " * 18
# Orca 43 follows the text with a voice's name or a flat set of settings, Orca 48 with nested ones.
SPEECH = re.compile(r"SPEECH OUTPUT: '(.*?)'(?: voice=\w+)?\s*(?:\{.*\})?", re.S)
BRAILLE = re.compile(r"BRAILLE LINE:  '(.*)'", re.S)


def entries(path):
    entry = None
    with open(path, encoding="utf-8", errors="replace") as log:
        for line in log:
            line = line.rstrip("\n")
            if ENTRY.match(line):
                if entry is not None:
                    yield entry
                entry = ENTRY.sub("", line)
            elif entry is not None:
                entry += "\n" + line.removeprefix(CONTINUATION)
    # The last entry may still be being written: it counts once the next one has begun.


def heard(path):
    for entry in entries(path):
        if match := SPEECH.fullmatch(entry):
            yield match.group(1).strip()
        elif match := BRAILLE.fullmatch(entry):
            yield "braille:" + match.group(1).strip()


def main():
    said = list(heard(sys.argv[1]))
    if sys.argv[2] == "count":
        print(len(said))
        return 0
    said = said[int(sys.argv[2]):]
    if len(sys.argv) == 3:
        for text in said:
            print(text.replace("\n", " / "))
        return 0
    wanted = [text.split(" || ") for text in sys.argv[3:] if not text.startswith("!")]
    unwanted = [text[1:] for text in sys.argv[3:] if text.startswith("!")]
    # Speech and braille each keep their order; which of the two Orca logs first is its own affair.
    for braille in (False, True):
        stream = iter(text for text in said if text.startswith("braille:") == braille)
        if not all(
            any(text in alternatives for text in stream)
            for alternatives in wanted
            if alternatives[0].startswith("braille:") == braille
        ):
            return 1
    return 2 if any(text in said for text in unwanted) else 0


sys.exit(main())
