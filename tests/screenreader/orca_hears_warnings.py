"""Orca, the real screen reader, reads Showcase: each row's warning is spoken after
its level's kind ("Warning: Warning") without the focus moving and kept for braille,
and a locked warning is spoken once, after its kind, with what to do.

Usage: orca_hears_warnings.py SHOWCASE
Exit status 0 when everything was heard, 1 when not, 77 (skipped) when Orca or the
session it needs cannot start here.
"""

import re
import sys
import time

sys.dont_write_bytecode = True  # nothing is written into the source tree
import session  # noqa: E402

# Places in Showcase's window (client coordinates).
LABEL_MESSAGE_TIME = (20, 108)
SHOW = {1: (491, 14), 2: (491, 45), 3: (491, 75)}
LOCK_INSTRUCTION = "Locked: press Escape or click the padlock to continue"


class Heard:
    """What Orca said from a point of its log on."""

    def __init__(self, s):
        self.session = s
        self.start = len(s.orca_said())

    def since(self):
        return self.session.orca_said()[self.start:]

    def spoken(self):
        return re.findall(r"SPEECH OUTPUT: '([^']*)'", self.since())

    def wait_for_speech(self, text, what):
        session.wait_for(lambda: any(text in line for line in self.spoken()), 60,
                         "Orca did not say %s; it said %s" % (what, self.spoken()))

    def kept(self):
        return self.session.orca_kept(self.start)

    def wait_for_notification(self, message):
        """Orca reads the notification object holding message, without focusing it,
        speaks the message and keeps it (the text it shows in braille)."""
        self.wait_for_speech(message, "the notification %r" % message)
        if "unfocused generation for [notification |" not in self.since():
            raise session.Failure("Orca said %r, but not as the notification: %s" % (message, self.spoken()))
        session.wait_for(lambda: message in self.kept(), 30,
                         "Orca kept no notification %r for braille; it kept %s" % (message, self.kept()))


def setup(s):
    s.start_desktop(accessibility_on=False)  # Orca turns it on
    s.start_speech()
    s.start_orca()


def test(s, _):
    heard = Heard(s)
    s.start_showcase()
    # A click on a label makes the window active; Orca reads it as a frame.
    s.click(*LABEL_MESSAGE_TIME)
    heard.wait_for_speech("Form1 frame", "the window as a frame")

    for row, message in ((2, "Warning: Warning"), (3, "Information: Message")):
        heard = Heard(s)
        s.click(*SHOW[row])
        heard.wait_for_notification(message)
        print("row %d (level %d): Orca said %r" % (row, row - 1, message))

    # Row 1 locks: the focus moves into the strip, where Orca says the message with the
    # instruction, once: it said the message three times before the instruction.
    heard = Heard(s)
    s.click(*SHOW[1])
    heard.wait_for_speech("Error: Serious Error. " + LOCK_INSTRUCTION, "the lock's instruction")
    time.sleep(2)  # anything more it would say
    spoken = heard.spoken()
    said = [line for line in spoken if "Serious Error" in line or "Locked" in line]
    if len(said) != 1 or not said[0].startswith("Error: Serious Error. " + LOCK_INSTRUCTION):
        raise session.Failure("Orca did not say the message and its instruction once, message first: %s" % spoken)
    print("row 1 (level 0, locked): Orca said %r" % said[0])
    heard = Heard(s)
    s.key("Escape")
    heard.wait_for_speech("Show, row 1 push button", "row 1's Show button, which the focus went back to")


if __name__ == "__main__":
    sys.exit(session.run(__doc__, setup, test))
