# SPDX-License-Identifier: MIT
"""Reads what Orca said and showed in braille from its debug file.

usage: orca_heard.py LOG count
         prints how many utterances and braille lines the log holds so far
       orca_heard.py LOG SINCE
         prints those after the first SINCE, one a line
       orca_heard.py LOG SINCE EXPECTED...
         exits 0 if, after the first SINCE of them, the log holds every EXPECTED in this order,
         speech and braille each (other output may come between) and none of those marked with
         a leading '!'; 1 if an EXPECTED has not come yet; 2 if one marked '!' has come.
         An EXPECTED is speech unless it starts with 'braille:'. It is a run of words, which
         must come one after the other, across utterances too: Orca's releases cut what they
         say into utterances differently ("Confirmation." "selected radio button" against
         "Confirmation selected radio button."). A word in brackets may be left out ("[push]
         button"); a full stop or comma ending a word is not part of it.
"""
import itertools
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


def words(text):
    return [word.rstrip(".,") for word in text.split() if word.rstrip(".,")]


def forms(expected):
    """The runs of words an EXPECTED stands for: with and without each bracketed word."""
    parts = [(word[1:-1], True) if word.startswith("[") and word.endswith("]") else (word, False)
             for word in words(expected)]
    choices = [[[word], []] if optional else [[word]] for word, optional in parts]
    return [sum(chosen, []) for chosen in itertools.product(*choices)]


def run_end(stream, expected, start):
    """Where the earliest run of EXPECTED's words at or after START in STREAM ends, or None."""
    found = [
        (at, at + len(form))
        for form in forms(expected)
        for at in range(start, len(stream) - len(form) + 1)
        if form and stream[at : at + len(form)] == form
    ]
    return min(found)[1] if found else None


def main():
    said = list(heard(sys.argv[1]))
    if sys.argv[2] == "count":
        print(len(said))
        return 0
    said = said[int(sys.argv[2]) :]
    if len(sys.argv) == 3:
        for text in said:
            print(text.replace("\n", " / "))
        return 0
    # Speech and braille each keep their order; which of the two Orca logs first is its own affair.
    streams = {
        braille: words(" ".join(text.removeprefix("braille:") for text in said
                                if text.startswith("braille:") == braille))
        for braille in (False, True)
    }
    at = {False: 0, True: 0}
    for text in sys.argv[3:]:
        if text.startswith("!"):
            continue
        braille = text.startswith("braille:")
        at[braille] = run_end(streams[braille], text.removeprefix("braille:"), at[braille])
        if at[braille] is None:
            return 1
    for text in (text[1:] for text in sys.argv[3:] if text.startswith("!")):
        braille = text.startswith("braille:")
        if run_end(streams[braille], text.removeprefix("braille:"), 0) is not None:
            return 2
    return 0


sys.exit(main())
