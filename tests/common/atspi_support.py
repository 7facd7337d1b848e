"""What the tests that operate a program over the AT-SPI bus share: checks
that are counted, bounded waits, finding the program on the bus, walking its
accessible tree and pressing a button through its action. Importing it
exits 77 (skipped) where python3-pyatspi is missing."""
import sys
import time

try:
    import pyatspi
except ImportError:
    print("skipped: python3-pyatspi is not installed")
    sys.exit(77)

failures = []


def check(ok, what):
    print(("ok    " if ok else "FAIL  ") + what, flush=True)
    if not ok:
        failures.append(what)


def finish():
    """Prints the count of failed checks; returns the exit code."""
    print("%d checks failed" % len(failures) if failures else "all checks passed", flush=True)
    return 1 if failures else 0


def wait_for(predicate, seconds):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        value = predicate()
        if value:
            return value
        time.sleep(0.1)
    return predicate()


def find_app(name):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == name:
            return app
    return None


def walk(node, out):
    out.append(node)
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            walk(child, out)
    return out


def nodes(app):
    return walk(app, [])


def named(app, role, name):
    return [n for n in nodes(app) if n.getRoleName() == role and n.name == name]


def checked(node):
    return node.getState().contains(pyatspi.STATE_CHECKED)


def press(node):
    """Runs the node's "Press" or "Toggle" action; returns its name, or None."""
    action = node.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    for wanted in ("Press", "Toggle"):
        if wanted in names:
            action.doAction(names.index(wanted))
            return wanted
    return None
