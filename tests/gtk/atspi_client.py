"""An assistive client on the accessibility bus, as a screen reader reads
a window: finds the window given by --window in the application named on
the command line, prints what it reads of every object there named one of
--names (the labels inside buttons left out), a line each in the window's
order: the name, a tab, then role, actions and states as JSON; then
presses the object given by --press (a name and which of those so named,
from 0) through its first action.

    atspi_client.py APPLICATION --window Row --names Save --count 2 --press Save:1
"""

import argparse
import json
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

# The states in which the buttons compared may differ for reasons of their
# own (which has the focus, where the pointer is) are left out.
STATES = {
    Atspi.StateType.PRESSED: "pressed",
    Atspi.StateType.CHECKED: "checked",
    Atspi.StateType.CHECKABLE: "checkable",
    Atspi.StateType.ENABLED: "enabled",
    Atspi.StateType.SENSITIVE: "sensitive",
    Atspi.StateType.FOCUSABLE: "focusable",
}


def application(name):
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        child = desktop.get_child_at_index(i)
        if child is not None and child.get_name() == name:
            return child
    return None


def find(node, names, found, depth=0):
    if depth > 12:
        return
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is None:
            continue
        if child.get_name() in names and child.get_role() != Atspi.Role.LABEL:
            found.append(child)
        find(child, names, found, depth + 1)


def window(app, title):
    for i in range(app.get_child_count()):
        child = app.get_child_at_index(i)
        if child is not None and child.get_name() == title:
            return child
    return None


def read(node):
    actions = [Atspi.Action.get_action_name(node, i) for i in range(Atspi.Action.get_n_actions(node))]
    states = node.get_state_set()
    return node.get_name() + "\t" + json.dumps({
        "role": node.get_role_name(),
        "actions": actions,
        "states": sorted(word for state, word in STATES.items() if states.contains(state)),
    })


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("application")
    parser.add_argument("--window", required=True)
    parser.add_argument("--names", required=True)
    parser.add_argument("--count", type=int, required=True, help="how many objects to wait for")
    parser.add_argument("--press")
    options = parser.parse_args()
    names = set(options.names.split(","))
    # The application registers on the bus as its bridge starts.
    found = []
    for _ in range(200):
        app = application(options.application)
        top = window(app, options.window) if app is not None else None
        found = []
        if top is not None:
            find(top, names, found)
        if len(found) >= options.count:
            break
        time.sleep(0.05)
    else:
        print(f"found {len(found)} of {options.count} objects", file=sys.stderr)
        return 1
    for node in found:
        print(read(node), flush=True)
    if options.press:
        name, index = options.press.split(":")
        pressed = [node for node in found if node.get_name() == name][int(index)]
        print(json.dumps({"pressed": bool(Atspi.Action.do_action(pressed, 0))}), flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
