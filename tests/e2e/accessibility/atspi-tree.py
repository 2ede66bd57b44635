#!/usr/bin/python3
"""What a screen reader finds of one window through AT-SPI.

usage: atspi-tree.py APPLICATION CAPTION [SECONDS]

Waits up to SECONDS (10) for a window named CAPTION among the windows of the application
named APPLICATION on the accessibility bus, then prints the window and its children, in
their order, one a line: the role, the name, for a control labelled by another the label's
name, and for a label the names of the controls it labels:

    dialog "Quillmoor configuration utility"
      push button "OK"
      label "Select input device" label for "Select input device"
      combo box "Select input device" labelled by "Select input device"

Exit status: 0 found, 1 not found (what was seen goes to standard error).
"""
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402


def quoted(text):
    return '"' + (text or "").replace("\\", "\\\\").replace('"', '\\"') + '"'


def children(node):
    for index in range(node.get_child_count()):
        child = node.get_child_at_index(index)
        if child is not None:
            yield child


RELATIONS = {
    Atspi.RelationType.LABELLED_BY: "labelled by",
    Atspi.RelationType.LABEL_FOR: "label for",
}


def line(node):
    text = f"{node.get_role_name()} {quoted(node.get_name())}"
    for relation in node.get_relation_set() or []:
        words = RELATIONS.get(relation.get_relation_type())
        if words is None:
            continue
        for index in range(relation.get_n_targets()):
            text += f" {words} {quoted(relation.get_target(index).get_name())}"
    return text


def windows(application):
    desktop = Atspi.get_desktop(0)
    for app in children(desktop):
        if app.get_name() == application:
            yield from children(app)


def main():
    application, caption = sys.argv[1], sys.argv[2]
    patience = float(sys.argv[3]) if len(sys.argv) > 3 else 10.0
    deadline = time.monotonic() + patience
    seen = []
    while True:
        try:
            seen = [(w.get_role_name(), w.get_name()) for w in windows(application)]
            for window in windows(application):
                if window.get_name() == caption:
                    print(line(window))
                    for child in children(window):
                        print("  " + line(child))
                    return 0
        except GLib.Error:
            pass  # a window that went while it was read: look again
        if time.monotonic() > deadline:
            print(f"no window {quoted(caption)} of {application}; windows seen: {seen}",
                  file=sys.stderr)
            return 1
        time.sleep(0.1)


if __name__ == "__main__":
    sys.exit(main())
