"""Assistive technology unlocks Showcase through the accessibility tree: during a
lock it finds the padlock in the strip and presses it through its action.

Usage: padlock_action.py SHOWCASE
Exit status 0 when the press unlocked, 1 when not, 77 (skipped) when the
accessibility tree cannot be had here.
"""

import os
import sys

sys.dont_write_bytecode = True  # nothing is written into the source tree
import session  # noqa: E402

LABEL_MESSAGE_TIME = (20, 108)
SHOW_ROW_1 = (491, 14)
LOCK_INSTRUCTION = "Locked: press Escape or click the padlock to continue"


def setup(s):
    s.start_desktop(accessibility_on=True)
    # The tree's library finds its bus from these when it is first used.
    os.environ.update(s.env)
    try:
        import pyatspi
        from gi.repository import Atspi
    except ImportError as e:
        raise session.Skip("python3-pyatspi is not installed: %s" % e)
    return pyatspi, Atspi


def test(s, modules):
    pyatspi, Atspi = modules

    def children(obj, role):
        return [c for c in obj if c is not None and c.getRole() == role]

    def showing(obj):
        return obj.getState().contains(pyatspi.STATE_SHOWING)

    def application():
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == "Showcase":
                # Read everything afresh: no event loop runs here to keep a cache up to date.
                app.set_cache_mask(Atspi.Cache.NONE)
                return app
        return None

    s.start_showcase()
    app = session.wait_for(application, 60, "Showcase is not in the accessibility tree")
    frame = session.wait_for(lambda: children(app, pyatspi.ROLE_FRAME), 60, "Showcase shows no frame")[0]
    strip = session.wait_for(lambda: children(frame, pyatspi.ROLE_STATUS_BAR), 60, "the frame holds no status bar")[0]
    padlock = [b for b in children(strip, pyatspi.ROLE_PUSH_BUTTON) if b.name == "Unlock"]
    if not padlock:
        raise session.Failure("the strip holds no padlock button named Unlock")
    padlock = padlock[0]
    if showing(padlock):
        raise session.Failure("the padlock shows before any lock")

    s.click(*LABEL_MESSAGE_TIME)
    s.click(*SHOW_ROW_1)
    session.wait_for(lambda: showing(padlock), 60, "row 1 did not lock (the padlock is not shown)")
    if LOCK_INSTRUCTION not in strip.description:
        raise session.Failure("the locked strip's description is %r" % strip.description)
    if "Escape" not in padlock.description:
        raise session.Failure("the padlock's description (its tooltip) is %r" % padlock.description)

    action = padlock.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if "Press" not in names:
        raise session.Failure("the padlock offers no Press action, only %s" % names)
    if not action.doAction(names.index("Press")):
        raise session.Failure("the padlock refused its Press action")

    session.wait_for(lambda: not showing(padlock), 60, "pressing the padlock did not unlock")
    if strip.description:
        raise session.Failure("the strip still describes the lock: %r" % strip.description)
    for label in children(strip, pyatspi.ROLE_LABEL):
        if LOCK_INSTRUCTION in label.name:
            raise session.Failure("the key edit still holds the instruction: %r" % label.name)
    show = [b for b in children(frame, pyatspi.ROLE_PUSH_BUTTON) if b.name == "Show, row 1"][0]
    session.wait_for(lambda: show.getState().contains(pyatspi.STATE_FOCUSED), 60,
                     "the focus did not go back to row 1's Show")


if __name__ == "__main__":
    sys.exit(session.run(__doc__, setup, test))
