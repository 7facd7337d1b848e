#!/usr/bin/python3
"""Reads and operates the main window over the AT-SPI bus, as a screen reader
does: starts the window program given as argument (it polls the simulated
instrument), finds it on the accessibility bus, reads its labels, boxes,
buttons and bars, and presses buttons through their actions. Run it through
with_atspi.sh. Exits 0 when every check holds."""
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
from atspi_support import check, checked, find_app, finish, named, nodes, press, wait_for  # noqa: E402
import pyatspi  # noqa: E402

MAKER_TABS = ("Input Calibration", "Output Calibration", "Output Check", "Test Page")


def action_names(node):
    try:
        action = node.queryAction()
    except NotImplementedError:
        return []
    return [action.getName(i) for i in range(action.nActions)]


def extents(node):
    """The node's place and size on the screen, or None where it offers none."""
    try:
        return node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    except NotImplementedError:
        return None


def say(proc, command):
    proc.stdin.write(command)
    proc.stdin.flush()


def main():
    program = sys.argv[1]
    proc = subprocess.Popen([program], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    try:
        line = proc.stdout.readline().strip()
        check(line == "shown", "the window is up (%r)" % line)
        app = wait_for(lambda: find_app("a11y_window"), 20)
        check(app is not None, "the window is on the accessibility bus")
        if app is None:
            return 1
        # Normal access before the first answer: the pages are hidden. A
        # client that meets the Settings tab now learns its place and size.
        early = [n for n in nodes(app) if n.getRoleName() == "page tab" and n.name == "Settings"]
        check(len(early) == 1, "the Settings tab is in the tree while the pages are hidden")
        if early:
            check(not early[0].getState().contains(pyatspi.STATE_SHOWING), "it does not show yet")
            first = extents(early[0])
            check(first is not None and first.width > 0, "it offers its place and size (%s)" % (first,))
        say(proc, "o")
        line = proc.stdout.readline().strip()
        check(line == "ready", "the window polls the instrument (%r)" % line)
        if early:
            check(wait_for(lambda: early[0].getState().contains(pyatspi.STATE_SHOWING), 5), "the Settings tab shows")
            shown = extents(early[0])
            check(shown is not None and shown.width > 0 and shown.height > 0,
                  "the client that met it hidden has its extents (%s)" % (shown,))
        everything = nodes(app)
        roles = {}
        for n in everything:
            roles[n.getRoleName()] = roles.get(n.getRoleName(), 0) + 1
        print("roles:", ", ".join("%s %d" % kv for kv in sorted(roles.items())), flush=True)
        labels = [n for n in everything if n.getRoleName() == "label"]
        texts = [n.name for n in labels]
        check(len(labels) > 100, "labels read as labels (%d)" % len(labels))
        check("Firmware:" in texts, "the caption \"Firmware:\" reads")
        check(any(re.fullmatch(r"V\d{4}-\d\d-\d\d", t) for t in texts), "the decoded firmware reads")
        check(any(t.startswith("Instrument: QM4870") for t in texts), "the instrument line reads")
        check(any(t.startswith("Last status: ") for t in texts), "the link panel's status reads")
        group = [n for n in everything if n.name == "Input signal"]
        check(len(group) == 1, "the radio group's caption reads (%s)" % [g.getRoleName() for g in group])
        if group:
            items = [group[0].getChildAtIndex(i) for i in range(group[0].childCount)]
            check([(c.getRoleName(), c.name) for c in items] == [("radio button", "Current"), ("radio button", "Voltage")],
                  "its items are radio buttons: %s" % [(c.getRoleName(), c.name) for c in items])
        check(len(named(app, "panel", "Error code")) + len(named(app, "grouping", "Error code")) == 1,
              "a group box's caption reads")
        bars = [n for n in everything if n.getRoleName() == "progress bar"]
        check(len(bars) >= 8, "the bar graphs are progress bars (%d)" % len(bars))
        if bars:
            value = bars[0].queryValue()
            check(value.minimumValue <= value.currentValue <= value.maximumValue,
                  "a bar's value lies in its range (%g..%g: %g)" % (value.minimumValue, value.maximumValue, value.currentValue))

        # Normal access: the maker pages' tabs are hidden, so a screen reader
        # finds them neither visible nor showing, with nothing to press.
        tabs = [n for n in everything if n.getRoleName() == "page tab"]
        shown = [t.name for t in tabs if t.getState().contains(pyatspi.STATE_SHOWING)]
        check(shown == ["Settings"], "only the Settings tab shows (%s)" % shown)
        maker = [t for t in tabs if t.name in MAKER_TABS]
        check(len(maker) == len(MAKER_TABS), "the maker tabs are in the tree (%d)" % len(maker))
        check(all(not t.getState().contains(pyatspi.STATE_VISIBLE) and not action_names(t) for t in maker),
              "the maker tabs are not visible and offer no action")
        # Nor can it put the focus on a control it cannot see (on a maker
        # page, or the hidden MODBUS box): only the shown ones offer it.
        controls = [n for n in everything if n.getRoleName() in ("radio button", "slider", "push button")]
        unseen = [n for n in controls if not n.getState().contains(pyatspi.STATE_SHOWING)]
        check(len(unseen) > 10, "the maker pages' buttons and sliders are in the tree (%d)" % len(unseen))
        focusable = sorted({"%s %s" % (n.getRoleName(), n.name) for n in unseen if "SetFocus" in action_names(n)})
        check(not focusable, "no unseen button or slider offers SetFocus (%s)" % focusable[:8])
        current = [n for n in controls if n.getRoleName() == "radio button" and n.name == "Current"
                   and n.getState().contains(pyatspi.STATE_SHOWING)]
        check(current and all("SetFocus" in action_names(n) for n in current),
              "the shown radio buttons \"Current\" offer SetFocus (%s)" % [action_names(n) for n in current])
        settings = [t for t in tabs if t.name == "Settings"]
        check(len(settings) == 1 and "Press" in action_names(settings[0]), "the Settings tab can be pressed")
        arrows = sorted(n.name for n in everything
                        if n.getRoleName() == "push button" and n.name in ("Back", "Next"))
        check(arrows == ["Back", "Back", "Next", "Next"], "the wizards' arrow buttons are named (%s)" % arrows)

        english = [n for n in everything if n.name == "English"]
        magyar = [n for n in everything if n.name == "Magyar"]
        check(len(english) == 1 and len(magyar) == 1, "the language buttons read")
        if english and magyar:
            # Qt 6.4's bridge sends a checkable button as a push button that
            # offers "Toggle" and carries the checked state while down (later
            # versions call it a toggle button).
            role = english[0].getRoleName()
            action = english[0].queryAction()
            actions = [action.getName(i) for i in range(action.nActions)]
            check(role in ("toggle button", "push button") and "Toggle" in actions,
                  "a grouped speed button is a button that toggles (%s, %s)" % (role, actions))
            check(checked(english[0]) and not checked(magyar[0]), "\"English\" is down, \"Magyar\" up")
            how = press(magyar[0])
            check(wait_for(lambda: checked(magyar[0]) and not checked(english[0]), 5),
                  "%s on \"Magyar\" puts it down and releases \"English\"" % how)
            check(wait_for(lambda: "Förmver:" in [n.name for n in nodes(app) if n.getRoleName() == "label"], 5),
                  "the texts are Hungarian now (\"Förmver:\")")
            check(len(named(app, "push button", "Next")) == 2, "the Next buttons keep the name \"Next\"")

            # An unsupported firmware: the dialog comes up and holds the
            # window behind it; its OK is the default button and ends the
            # program.
            say(proc, "f")
            ok = wait_for(lambda: [n for n in named(app, "push button", "OK")
                                   if n.getState().contains(pyatspi.STATE_SHOWING)], 15)
            check(len(ok) == 1, "the firmware dialog is up")
            if ok:
                check(ok[0].getState().contains(pyatspi.STATE_IS_DEFAULT), "its OK is the default button")
                offered = action_names(english[0])
                check(not offered, "\"English\" behind it offers nothing (%s)" % offered)
                for i in range(len(offered)):
                    english[0].queryAction().doAction(i)
                check(not checked(english[0]) and "Förmver:" in [n.name for n in nodes(app) if n.getRoleName() == "label"],
                      "the window behind it stays Hungarian")
                how = press(ok[0])
                check(how == "Press", "OK can be pressed (%s)" % how)
                try:
                    proc.wait(timeout=15)
                except subprocess.TimeoutExpired:
                    pass
                check(proc.poll() == 0, "OK ends the program (%s)" % proc.poll())
    finally:
        proc.stdin.close()
        try:
            proc.wait(timeout=15)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()
    check(proc.returncode == 0, "the window ended cleanly (%s)" % proc.returncode)
    return finish()


if __name__ == "__main__":
    sys.exit(main())
