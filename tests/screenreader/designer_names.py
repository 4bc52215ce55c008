"""The design host and the example program as a screen reader finds them, through
the accessibility tree (AT-SPI): the designer window's buttons announced as push
buttons by their captions, its "Package:" and "Form file:" labels announced by
their text and tied to their fields, and the example's speed buttons named.

Usage: designer_names.py DESIGNER PACKAGE EXAMPLE
Exit status 0 when all are found, 1 when not, 77 (skipped) when the accessibility
tree cannot be had here.
"""

import os
import sys

sys.dont_write_bytecode = True  # nothing is written into the source tree
import session  # noqa: E402

DESIGNER_BUTTONS = ["Browse...", "Load", "Unload", "Open", "Save", "Save As...", "New", "Undo", "Redo", "Delete",
                    "Show form"]
EXAMPLE_BUTTONS = ["Show", "Show a long one"]


def objects(root, pyatspi, depth=0):
    """Every object under root, root first."""
    yield root
    if depth > 30:
        return
    for child in root:
        if child is not None:
            yield from objects(child, pyatspi, depth + 1)


def application(pyatspi, Atspi, name):
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == name:
            # Read everything afresh: no event loop runs here to keep a cache up to date.
            app.set_cache_mask(Atspi.Cache.NONE)
            return app
    return None


def push_buttons(app, pyatspi):
    return {o.name for o in objects(app, pyatspi) if o.getRole() == pyatspi.ROLE_PUSH_BUTTON}


def check_designer(s, pyatspi, Atspi, designer, package):
    s._start("designer", [designer, "--package", package], env=dict(s.env, QT_QPA_PLATFORM="xcb"))
    app = session.wait_for(lambda: application(pyatspi, Atspi, "herald_designer"), 60,
                           "the designer is not in the accessibility tree")
    session.wait_for(lambda: "Show form" in push_buttons(app, pyatspi), 60,
                     "the designer window holds no push button named Show form")
    missing = [b for b in DESIGNER_BUTTONS if b not in push_buttons(app, pyatspi)]
    if missing:
        raise session.Failure("no push buttons named %s among %s" % (missing, sorted(push_buttons(app, pyatspi))))
    for caption in ("Package:", "Form file:"):
        labels = [o for o in objects(app, pyatspi) if o.getRole() == pyatspi.ROLE_LABEL and o.name == caption]
        if not labels:
            raise session.Failure("no label announced as %r" % caption)
        fields = [r.getTarget(i) for r in labels[0].getRelationSet()
                  if r.getRelationType() == pyatspi.RELATION_LABEL_FOR for i in range(r.getNTargets())]
        if not [f for f in fields if f.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY)]:
            raise session.Failure("the label %r is tied to no field (%s)" % (caption, [f.getRoleName() for f in fields]))


def check_example(s, pyatspi, Atspi, example):
    s._start("example", [example], env=dict(s.env, QT_QPA_PLATFORM="xcb"))
    app = session.wait_for(lambda: application(pyatspi, Atspi, "herald_example"), 60,
                           "the example is not in the accessibility tree")
    session.wait_for(lambda: all(b in push_buttons(app, pyatspi) for b in EXAMPLE_BUTTONS), 60,
                     "the example's speed buttons are not push buttons named by their captions")


def main():
    if len(sys.argv) != 4:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    designer, package, example = sys.argv[1:]
    with session.Session(designer) as s:
        try:
            s.start_desktop(accessibility_on=True)
            # The tree's library finds its bus from these when it is first used.
            os.environ.update(s.env)
            try:
                import pyatspi
                from gi.repository import Atspi
            except ImportError as e:
                raise session.Skip("python3-pyatspi is not installed: %s" % e)
        except session.Skip as e:
            print("SKIP:", e)
            return session.SKIPPED
        try:
            check_designer(s, pyatspi, Atspi, designer, package)
            check_example(s, pyatspi, Atspi, example)
        except session.Failure as e:
            print("FAIL:", e)
            for name in ("designer", "example"):
                print("---- %s ----\n%s" % (name, s.output(name)[-3000:]))
            return 1
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
