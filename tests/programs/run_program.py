#!/usr/bin/python3
"""Runs a built configurator program as its user would, against the
simulated instrument program in that program's records, and operates it over
the AT-SPI bus as a screen reader does: the program starts in a scratch
folder with its settings file beside it (English texts, the simulator's port
as the last used one), finds the port in its list, Open is pressed, and the
program must then poll the instrument with requests of its record size and
show the edition's title, instrument line and the instrument's firmware.

The program sees a /dev of its own that holds no serial port (a private
mount namespace), so nothing of this machine's ports is probed; the
simulator's port is reached through MB_EXTRA_PORTS. Run it through
with_atspi.sh. Usage: run_program.py PROGRAM SIMULATOR current|early.
Exits 0 when every check holds, 77 when it cannot run here."""
import os
import shutil
import subprocess
import sys
import tempfile
import threading

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
from atspi_support import check, find_app, finish, nodes, press, wait_for  # noqa: E402
from program_support import private_dev_works, start_with_private_dev, stop  # noqa: E402

EDITIONS = {
    "current": {
        "records": 102,
        "title": "Configuration software for QM4870 V   V2017-03-20   Tarvel Kft.",
        "line": "Instrument: QM4870 V",
    },
    "early": {
        "records": 98,
        "title": "Configuration software for QM4870V   V2013-10-09   Tarvel Kft.",
        "line": "Instrument: QM4870V",
    },
}


def main():
    program, simulator, edition = sys.argv[1], sys.argv[2], sys.argv[3]
    expected = EDITIONS[edition]
    name = os.path.basename(program)
    work = tempfile.mkdtemp()
    devdir = os.path.join(work, "dev")
    os.mkdir(devdir)
    if not private_dev_works():
        print("skipped: no private mount namespace can be made here")
        shutil.rmtree(work)
        return 77

    exe = os.path.join(work, name)
    shutil.copy2(program, exe)
    link = os.path.join(work, "ttyQM")
    with open(exe + ".ini", "w") as ini:
        ini.write("[Language]\nGsSelectedLanguage=english\n[Com]\nMBLastUsedPort=%s\n" % link)

    sim = subprocess.Popen([simulator, "--edition", edition, "--link", link], stdout=subprocess.PIPE,
                           stderr=subprocess.DEVNULL, text=True)
    lines = []
    port = sim.stdout.readline().strip()
    reader = threading.Thread(target=lambda: [lines.append(line) for line in sim.stdout], daemon=True)
    reader.start()
    app_proc = start_with_private_dev([exe], devdir, dict(os.environ, MB_EXTRA_PORTS=link))
    try:
        check(port == link, "the simulator runs (%r)" % port)
        app = wait_for(lambda: find_app(name), 30)
        check(app is not None, "%s is on the accessibility bus" % name)
        if app is None:
            return 1
        listed = wait_for(lambda: [n for n in nodes(app) if n.name == link and n.getRoleName() == "list item"], 20)
        check(bool(listed) and listed[0].parent.childCount == 1,
              "its port list holds the simulator's port and no other")
        opens = [n for n in nodes(app) if n.name == "Open" and "button" in n.getRoleName()]
        check(len(opens) == 1 and press(opens[0]) is not None, "Open is pressed")
        sized = " %d data bytes" % expected["records"]
        polled = wait_for(lambda: len([l for l in lines if sized in l]) >= 5, 30)
        check(bool(polled), "it polls with requests of%s (%d logged)" % (sized, len(lines)))
        check(all(sized in l for l in list(lines)), "every request has that size")
        check(all(l.rstrip().endswith("-> answer") for l in list(lines)), "every request is answered")
        windows = [app.getChildAtIndex(i) for i in range(app.childCount)]
        check(any(w is not None and w.name == expected["title"] for w in windows),
              "the window's title reads %r (%s)" % (expected["title"],
                                                    [(w.getRoleName(), w.name) for w in windows if w is not None]))
        labels = wait_for(lambda: [n.name for n in nodes(app) if n.getRoleName() == "label"
                                   and n.name == expected["line"]], 10)
        check(bool(labels), "the instrument line reads %r" % expected["line"])
        texts = [n.name for n in nodes(app) if n.getRoleName() == "label"]
        check("V2017-03-20" in texts, "the instrument's firmware is shown")
        check(app_proc.poll() is None, "the program still runs")
    finally:
        for proc in (app_proc, sim):
            stop(proc)
        shutil.rmtree(work, ignore_errors=True)
    return finish()


if __name__ == "__main__":
    sys.exit(main())
