"""Drives the Edit menu of Vantrel's main window from the keyboard and with
the mouse, finding the fields and the menu's items by their names on the
accessibility bus (AT-SPI) and waiting, after each step, for what it shows:
the field with the focus, the field's text, the menu open or closed.
Ends with Jobs > Next, which stores the row; edit-menu-keys.sh reads it.
Exits 1 with the step that was not seen."""
import subprocess
import sys
import time

import pyatspi


def wait_for(predicate, what, seconds=20):
    deadline = time.monotonic() + seconds
    while True:
        found = predicate()
        if found:
            return found
        if time.monotonic() > deadline:
            sys.exit(f"not seen within {seconds} s: {what() if callable(what) else what}")
        time.sleep(0.02)


def nodes(node):
    yield node
    for child in node:
        if child is not None:
            yield from nodes(child)


def keys(*names):
    subprocess.run(["xdotool", "key", "--clearmodifiers", "--delay", "60", *names], check=True)


def xdotool_shell(command, *args):
    out = subprocess.run(["xdotool", command, "--shell", *args], capture_output=True, text=True).stdout
    return dict(line.split("=", 1) for line in out.splitlines() if "=" in line)


def application():
    return wait_for(lambda: next((a for a in pyatspi.Registry.getDesktop(0)
                                  if a is not None and (a.name or "").lower() == "vantrel"), None),
                    "Vantrel on the accessibility bus")


app = application()
main = wait_for(lambda: next((w for w in app if w is not None and w.name == "Vantrel"
                              and w.getRoleName() == "frame"), None), "the main window")
fields = {n.name: n for n in nodes(main) if n.getRoleName() == "text"}
bar = next((n for n in nodes(main) if n.getRoleName() == "menu bar"), None)
if bar is None:
    sys.exit("the main window has no menu bar")


def field(name):
    if name not in fields:
        sys.exit(f"no field named {name}")
    return fields[name]


def text_of(name):
    text = field(name).queryText()
    return text.getText(0, text.characterCount)


def has(node, state):
    return node.getState().contains(state)


def wait_for_focus(name):
    wait_for(lambda: has(field(name), pyatspi.STATE_FOCUSED), f"the focus in {name}")


def wait_for_text(name, expected):
    wait_for(lambda: text_of(name) == expected,
             lambda: f"{name} reading '{expected}' (it reads '{text_of(name)}')")


def wait_for_all_selected(name):
    def selected():
        text = field(name).queryText()
        return text.getNSelections() == 1 and tuple(text.getSelection(0)) == (0, text.characterCount)
    wait_for(selected, f"all of {name} selected")


# The popup of a menu bar title, whose children are its items.
def popup(title):
    item = next((n for n in bar if n.name == title), None)
    if item is None or item.childCount != 1:
        sys.exit(f"no menu {title} in the menu bar")
    return item, item[0]


def wait_for_closed(title):
    _, menu = popup(title)
    wait_for(lambda: not has(menu, pyatspi.STATE_SHOWING), f"the {title} menu closing")


def extents(node):
    return node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)


def click_at(node):
    box = extents(node)
    subprocess.run(["xdotool", "mousemove", str(box.x + box.width // 2),
                    str(box.y + box.height // 2), "click", "1"], check=True)


# Chooses title > name with the mouse: a click on the title, then on the
# item once its popup is on the screen under the pointer.
def choose_with_mouse(title, name):
    item, menu = popup(title)
    click_at(item)
    entry = wait_for(lambda: next((n for n in menu if n.name == name and has(n, pyatspi.STATE_SHOWING)), None),
                     f"{title} > {name} showing")
    box, where = extents(entry), extents(menu)
    subprocess.run(["xdotool", "mousemove", str(box.x + box.width // 2), str(box.y + box.height // 2)],
                   check=True)

    def popup_under_pointer():
        under = xdotool_shell("getmouselocation").get("WINDOW")
        geometry = xdotool_shell("getwindowgeometry", under) if under else {}
        return geometry.get("X") == str(where.x) and geometry.get("Y") == str(where.y) and \
            geometry.get("WIDTH") == str(where.width) and geometry.get("HEIGHT") == str(where.height)
    wait_for(popup_under_pointer, f"the {title} menu's window under the pointer")
    subprocess.run(["xdotool", "click", "1"], check=True)
    wait_for_closed(title)


# Focus starts in Department (the window manager gives the window the focus as it maps it);
# Tab goes to Date, then Job Title, then Analyst.
wait_for_focus("Department")
wait_for_text("Department", "Assembly")
keys("ctrl+a", "alt+e", "c")          # copy "Assembly"
wait_for_closed("Edit")
keys("Tab", "Tab")
wait_for_focus("Job Title")
keys("ctrl+a", "alt+e", "p")          # "Fitter" becomes "Assembly"
wait_for_text("Job Title", "Assembly")
keys("shift+Tab", "shift+Tab")
wait_for_focus("Department")
keys("End", "shift+Left", "shift+Left", "shift+Left", "alt+e", "t")   # cut "bly"
wait_for_text("Department", "Assem")
keys("Tab", "Tab", "Tab")
wait_for_focus("Analyst")
keys("End", "alt+e", "p")             # "J. Smith" + "bly"
wait_for_text("Analyst", "J. Smithbly")

# The same menu with the mouse.
keys("shift+Tab", "shift+Tab")
wait_for_focus("Date")
keys("ctrl+a")
wait_for_all_selected("Date")
choose_with_mouse("Edit", "Copy")     # copy "2026-01-05"
keys("Tab", "Tab", "Tab")
wait_for_focus("Job Task")
keys("ctrl+a")
wait_for_all_selected("Job Task")
choose_with_mouse("Edit", "Paste")    # over "Fit covers"
wait_for_text("Job Task", "2026-01-05")

# Jobs > Next stores the row and moves on.
keys("alt+j", "x")
wait_for_text("Department", "Paint")
print("the Edit menu acted on each field, from the keyboard and with the mouse")
