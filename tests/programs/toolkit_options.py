#!/usr/bin/python3
"""Starts a built configurator program with the toolkit's own command-line
options among its parameters, and checks over the AT-SPI bus that they are
ignored: with each of -platform nosuch, -display :999, -reverse,
-stylesheet FILE and -platformpluginpath DIR the program keeps running and
shows exactly what it shows when started without them (every accessible
object's role, name, place, size and state), in normal access. With the
maker switch anywhere among them, also where a toolkit option would take it
as its value, the program shows what it shows with the switch alone.

Each run starts in a scratch folder (English texts) with a /dev of its own
that holds no serial port. One program runs at a time: the window applies
its access level when it becomes the active window, which only one window
on the screen is. Run it through with_atspi.sh. Usage:
toolkit_options.py PROGRAM. Exits 0 when every check holds, 77 when it
cannot run here."""
import os
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
import pyatspi  # noqa: E402  (atspi_support exits 77 where it is missing)
from atspi_support import check, find_app, finish, nodes, wait_for  # noqa: E402
from program_support import private_dev_works, start_with_private_dev, stop  # noqa: E402

MAKER_SUFFIX = " - Tarvel szintű hozzáférés"
STATES = [pyatspi.STATE_SHOWING, pyatspi.STATE_VISIBLE, pyatspi.STATE_ENABLED, pyatspi.STATE_SENSITIVE,
          pyatspi.STATE_CHECKED, pyatspi.STATE_SELECTED]


def picture(app):
    """What the program shows: each accessible object's role, name, extents
    within its window and states, in tree order."""
    out = []
    for n in nodes(app):
        try:
            box = n.queryComponent().getExtents(pyatspi.WINDOW_COORDS)
            extents = (box.x, box.y, box.width, box.height)
        except NotImplementedError:
            extents = None
        state = n.getState()
        out.append((n.getRoleName(), n.name, extents, tuple(s for s in STATES if state.contains(s))))
    return out


def settled_picture(app, seconds=30):
    """The picture once it has stayed the same for two seconds: past the
    link panel's first one-second tick, which probes the ports and may
    change the panel."""
    end = time.monotonic() + seconds
    last, since = picture(app), time.monotonic()
    while time.monotonic() < end:
        time.sleep(0.1)  # a picture itself takes most of a second
        now = picture(app)
        if now != last:
            last, since = now, time.monotonic()
        elif time.monotonic() - since >= 2:
            return now
    return last


def run(work, exe, parameters):
    """Starts the program with the parameters; returns (still running,
    picture) once it shows its settled window."""
    devdir = tempfile.mkdtemp(dir=work)
    proc = start_with_private_dev([exe] + parameters, devdir, os.environ)
    try:
        # Until it is on the bus, or has ended.
        app = wait_for(lambda: proc.poll() is not None or find_app(os.path.basename(exe)), 30)
        if proc.poll() is not None or not app:
            return False, None
        windows = wait_for(lambda: [n for n in nodes(app) if n.getRoleName() == "label"], 20)
        shown = settled_picture(app) if windows else None
        return proc.poll() is None, shown
    finally:
        stop(proc)


def difference(a, b):
    if a is None or b is None:
        return "no picture"
    changed = [(x, y) for x, y in zip(a, b) if x != y]
    return "%d objects against %d; first changes: %s" % (len(a), len(b), changed[:3])


def main():
    program = sys.argv[1]
    if not private_dev_works():
        print("skipped: no private mount namespace can be made here")
        return 77
    work = tempfile.mkdtemp()
    try:
        exe = os.path.join(work, os.path.basename(program))
        shutil.copy2(program, exe)
        with open(exe + ".ini", "w") as ini:
            ini.write("[Language]\nGsSelectedLanguage=english\n")
        style = os.path.join(work, "style.qss")
        with open(style, "w") as f:
            f.write("* { font: bold 20pt; qproperty-enabled: false; qproperty-text: \"restyled\"; }\n")
        plugins = os.path.join(work, "plugins")
        os.mkdir(plugins)

        running, normal = run(work, exe, [])
        check(running and normal is not None, "the program starts without parameters")
        check(normal is not None and not any(name.endswith(MAKER_SUFFIX) for _, name, _, _ in normal),
              "without the switch it is in normal access")
        running, maker = run(work, exe, ["/kelnor"])
        check(running and maker is not None, "the program starts with the maker switch")
        check(maker is not None and any(name.endswith(MAKER_SUFFIX) for _, name, _, _ in maker),
              "with the switch it is in maker access")
        if normal is None or maker is None:
            return finish()

        options = [["-platform", "nosuch"], ["-display", ":999"], ["-reverse"], ["-stylesheet", style],
                   ["-platformpluginpath", plugins]]
        for parameters in options:
            running, shown = run(work, exe, parameters)
            check(running, "%s: the program keeps running" % " ".join(parameters))
            check(shown == normal, "%s: it shows what it shows without it, in normal access (%s)"
                  % (" ".join(parameters), "" if shown == normal else difference(normal, shown)))

        everything = [p for o in options for p in o]
        for parameters in (everything[:4] + ["/KELNOR"] + everything[4:],
                           ["-reverse", "-stylesheet", "/Kelnor"]):
            running, shown = run(work, exe, parameters)
            check(running and shown == maker, "%s: it runs in maker access as with the switch alone (%s)"
                  % (" ".join(parameters), "" if shown == maker else difference(maker, shown)))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return finish()


if __name__ == "__main__":
    sys.exit(main())
