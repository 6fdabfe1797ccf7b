#!/usr/bin/python3
"""Prints an application's accessibility tree as a screen reader reads it over AT-SPI.

Usage: atspi_tree.py APPLICATION [NAME ACTION]

With NAME and ACTION, first performs that action (for example "Press" or "ShowMenu") on the
first object of that name that has it. Prints one JSON object per line and object, depth first: depth,
role, name, states, actions and the names of the labels that label it. Exits 3 when the application or the object is not there.
"""
import json
import sys
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

warnings.simplefilter("ignore")


def children(node):
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is not None:
            yield child


def application(name):
    desktop = Atspi.get_desktop(0)
    return next((app for app in children(desktop) if app.get_name() == name), None)


def find(node, name, action):
    if node.get_name() == name and action in actions(node):
        return node
    for child in children(node):
        found = find(child, name, action)
        if found is not None:
            return found
    return None


def actions(node):
    try:
        return [node.get_action_name(i) for i in range(node.get_n_actions())]
    except Exception:  # objects without the Action interface
        return []


def labelled_by(node):
    names = []
    for relation in node.get_relation_set():
        if relation.get_relation_type() == Atspi.RelationType.LABELLED_BY:
            for i in range(relation.get_n_targets()):
                names.append(relation.get_target(i).get_name())
    return names


def walk(node, depth):
    states = node.get_state_set().get_states()
    yield {
        "depth": depth,
        "role": node.get_role_name(),
        "name": node.get_name(),
        "states": sorted(Atspi.StateType(s).value_nick for s in states),
        "actions": actions(node),
        "labelledBy": labelled_by(node),
    }
    for child in children(node):
        yield from walk(child, depth + 1)


def main():
    app = application(sys.argv[1])
    if app is None:
        return 3
    if len(sys.argv) == 4:
        target = find(app, sys.argv[2], sys.argv[3])
        if target is None:
            return 3
        target.do_action(actions(target).index(sys.argv[3]))
    for node in walk(app, 0):
        print(json.dumps(node, ensure_ascii=False))
    return 0


if __name__ == "__main__":
    sys.exit(main())
