#!/usr/bin/env python3
"""Prints the windows in sway's tree (swaymsg -t get_tree, on standard input),
one a line, tab-separated: app_id, title (line feeds, tabs and backslashes
escaped with a backslash), shell, focused, urgent, and the content's x, y,
width and height on the screen, in the compositor's units."""
import json
import sys


def one_field(text):
    """The text on one line and in one field, its backslashes, line feeds and
    tabs escaped."""
    return text.replace("\\", "\\\\").replace("\n", "\\n").replace("\t", "\\t")


def walk(node, out):
    if node.get("type") in ("con", "floating_con") and node.get("shell"):
        rect, content = node["rect"], node["window_rect"]
        out.append([one_field(node.get("app_id") or ""), one_field(node.get("name") or ""),
                    node["shell"],
                    "1" if node.get("focused") else "0", "1" if node.get("urgent") else "0",
                    str(rect["x"] + content["x"]), str(rect["y"] + content["y"]),
                    str(content["width"]), str(content["height"])])
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        walk(child, out)


views = []
walk(json.load(sys.stdin), views)
for view in views:
    print("\t".join(view))
