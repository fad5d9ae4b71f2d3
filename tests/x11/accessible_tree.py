"""Reads Vantrel's windows through the accessibility bus (AT-SPI), as a
screen reader does, and checks that what the analyst works with is named:
every field, list, button and menu item of the main window, the bar's
"Record: n of m", a message box's text and the browser's grid with its rows;
and that the keyboard reaches what was the mouse's alone (Shift+F1 in a
rating box, Ctrl+F, Escape in the picker and the browser).
Drives the windows with xdotool. Exits 1 with one line per fault."""
import subprocess
import sys
import time

import pyatspi

faults = []


def application():
    for _ in range(200):
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and (app.name or "").lower() == "vantrel":
                return app
        time.sleep(0.05)
    sys.exit("Vantrel did not appear on the accessibility bus")


def nodes(node):
    yield node
    for child in node:
        if child is not None:
            yield from nodes(child)


def windows(app):
    return [w for w in app if w is not None]


def wait_for(predicate, what):
    for _ in range(200):
        found = predicate()
        if found:
            return found
        time.sleep(0.05)
    faults.append(f"never appeared: {what}")
    return None


def keys(*names):
    subprocess.run(["xdotool", "key", "--clearmodifiers", "--delay", "60", *names], check=True)


def text_of(node):
    try:
        text = node.queryText()
        return text.getText(0, text.characterCount)
    except NotImplementedError:
        return None


app = application()
main = wait_for(lambda: next((w for w in windows(app) if w.name == "Vantrel" and w.getRoleName() == "frame"), None),
                "the main window")
if main is None:
    print("\n".join(faults))
    sys.exit(1)

named_roles = {"text", "combo box", "push button", "menu item", "check box"}
for node in nodes(main):
    if node.getRoleName() in named_roles and not node.name.strip():
        faults.append(f"a {node.getRoleName()} without a name")

department = next((n for n in nodes(main) if n.getRoleName() == "text" and n.name == "Department"), None)
if department is None:
    faults.append("no text named Department")
elif text_of(department) != "Assembly":
    faults.append(f"Department reads '{text_of(department)}', not 'Assembly'")
if not any(n.getRoleName() == "label" and n.name.startswith("Record: 1 of 2") for n in nodes(main)):
    faults.append("the bar's 'Record: 1 of 2' is not readable")

# Jobs > Previous on the first row: a message box, readable like the rest.
keys("alt+j", "p")
box = wait_for(lambda: next((w for w in windows(app) if w.getRoleName() in ("alert", "dialog")), None),
               "the message box")
if box is not None:
    texts = [n.name for n in nodes(box) if n.getRoleName() == "label"]
    if not any(t.strip() for t in texts):
        faults.append("the message box's text is not readable")
    if not any(n.getRoleName() == "push button" and n.name for n in nodes(box)):
        faults.append("the message box's button has no name")
    keys("Return")
    wait_for(lambda: not any(w.getRoleName() in ("alert", "dialog") for w in windows(app)),
             "the message box closing")

# The keyboard's routes to what only the mouse or the eye reached: Calculate
# describes the results; Shift+F1 in a rating box opens its criteria; Ctrl+F
# opens Find, whose box is named; Escape closes the picker.
calculate = next((n for n in nodes(main) if n.getRoleName() == "push button" and n.name == "Calculate"), None)
if calculate is None or not calculate.description:
    faults.append("Calculate has no description of the results")
keys("Tab", *(["Tab"] * 10), "shift+F1")
picker = wait_for(lambda: next((w for w in windows(app) if w.name == "Vantrel: Intensity of Effort"), None),
                  "the intensity picker from Shift+F1")
if picker is not None:
    keys("Escape")
    wait_for(lambda: not any(w.name == "Vantrel: Intensity of Effort" and w.getState().contains(pyatspi.STATE_VISIBLE)
                             for w in windows(app)), "the picker closing on Escape")
keys("ctrl+f")
find = wait_for(lambda: next((w for w in windows(app) if w.name == "Find"), None), "the Find dialog from Ctrl+F")
if find is not None:
    if not any(n.getRoleName() == "text" and n.name == "Text to find" for n in nodes(find)):
        faults.append("the Find box has no name")
    keys("alt+F4")
    wait_for(lambda: not any(w.name == "Find" for w in windows(app)), "the Find dialog closing")

keys("alt+b")
grid = wait_for(lambda: next((n for w in windows(app) for n in nodes(w) if n.getRoleName() == "table"), None),
                "the browser's grid")
if grid is not None:
    if not grid.name.strip():
        faults.append("the browser's grid has no name")
    cells = [n.name for n in nodes(grid) if n.getRoleName() == "table cell"]
    if "Assembly" not in cells or "Paint" not in cells:
        faults.append(f"the grid's cells do not read the rows: {cells[:12]}")

    keys("Escape")
    wait_for(lambda: not any(n.getRoleName() == "table" for w in windows(app) for n in nodes(w)),
             "the browser closing on Escape")

print("\n".join(faults) if faults else "every checked control is named and readable")
sys.exit(1 if faults else 0)
