"""Orca, the real screen reader, reads the strip's recent messages: the list that
Ctrl+Shift+H opens over the strip of the example program is spoken, at every opening,
as a list by its name and size, its newest message first with its kind, the next one
on Down; the example's buttons are push buttons the keyboard reaches.

Usage: orca_hears_history.py HERALD_EXAMPLE
Exit status 0 when everything was heard, 1 when not, 77 (skipped) when Orca or the
session it needs cannot start here.
"""

import re
import sys
import time

sys.dont_write_bytecode = True  # nothing is written into the source tree
import session  # noqa: E402

# Places in the example's window (client coordinates).
SHOW = (95, 34)
SHOW_LONG = (265, 34)
LONG_START = "Warning number 2: the backup of the project folder"


def spoken(s, start):
    return re.findall(r"SPEECH OUTPUT: '([^']*)'", s.orca_said()[start:])


def wait_for_speech(s, start, test, what):
    session.wait_for(lambda: any(test(line) for line in spoken(s, start)), 60,
                     "Orca did not say %s; it said %s" % (what, spoken(s, start)))


def setup(s):
    s.start_desktop(accessibility_on=False)  # Orca turns it on
    s.start_speech()
    s.start_orca()


def test(s, _):
    s.start_showcase("Herald example")
    start = len(s.orca_said())
    s.click(*SHOW)
    wait_for_speech(s, start, lambda line: "Warning number 1" in line, "the first warning")
    start = len(s.orca_said())
    s.click(*SHOW_LONG)
    # Said whole, although the strip draws it cut.
    wait_for_speech(s, start, lambda line: LONG_START in line and "is full" in line, "the long warning whole")

    # The buttons are push buttons, which the keyboard reaches.
    start = len(s.orca_said())
    s.key("Tab")
    wait_for_speech(s, start, lambda line: "push button" in line, "a push button reached by Tab")

    # Every opening says what the list is: the second one said only its row.
    for opening in (1, 2):
        # Pressed as a hand does, the modifiers first: Orca, reading the keys some way
        # behind, took a list that opened before it had read Ctrl for the focus it
        # already knew, and said nothing of it.
        s.xdotool("keydown", "ctrl+shift")
        time.sleep(1)
        start = len(s.orca_said())
        s.xdotool("key", "h")
        s.xdotool("keyup", "ctrl+shift")
        wait_for_speech(s, start, lambda line: "Recent messages" in line, "the list's name (opening %d)" % opening)
        wait_for_speech(s, start, lambda line: line.startswith("List with 2 items"), "a list of two")
        wait_for_speech(s, start, lambda line: LONG_START in line, "the newest message, first")
        # The row's description: its level's kind (the example's level 1 is a warning).
        wait_for_speech(s, start, lambda line: line.strip().rstrip(".") == "Warning", "the newest message's kind")
        print("opening %d: Orca said %r" % (opening, spoken(s, start)))
        start = len(s.orca_said())
        s.key("Down")
        wait_for_speech(s, start, lambda line: "Warning number 1" in line, "the older message on the next row")
        start = len(s.orca_said())
        s.key("Escape")
        wait_for_speech(s, start, lambda line: "push button" in line, "the button the focus went back to")


if __name__ == "__main__":
    sys.exit(session.run(__doc__, setup, test))
