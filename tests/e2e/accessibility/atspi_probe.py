"""A screen reader's view of a program, for the end-to-end tests.

Run with the system's Python (it needs python3-pyatspi) and the session bus in
DBUS_SESSION_BUS_ADDRESS:

  atspi_probe.py apps                        the applications on the bus
  atspi_probe.py tree APP                    APP's tree, once it shows a window
  atspi_probe.py events APP                  "ready", then APP's events as they come
  atspi_probe.py keys APP KEYSYM             "ready", then every key as it comes, as
                                             an event: "key:pressed" or "key:released",
                                             its keysym, no role, its name; keeps
                                             KEYSYM's from the program, as a screen
                                             reader keeps its own commands
  atspi_probe.py select APP ROLE NAME INDEX  selects a child through Selection
  atspi_probe.py do APP ROLE NAME ACTION     does a named action
  atspi_probe.py gone APP ROLE NAME          waits until APP has no such window
  atspi_probe.py read APP ROLE NAME          what a reader learns of it beyond its
                                             name: "description", its description;
                                             "value", current, minimum, maximum and
                                             step; "word", each word of its text

Every wait is for an event, never for time: the caller bounds each run. One
line per object or event, fields separated by tabs; a backslash, tab or line
feed inside a field is written as \\\\, \\t or \\n. An object is written as
its depth (in a tree), role, name, states, interfaces and action names, the
last three separated by commas.
"""

import sys

import pyatspi

# What may change the answer to a question the probe waits on: an
# application or a window that comes or goes, a state that changes.
WAKING_EVENTS = [
    "object:children-changed",
    "object:state-changed",
    "window:create",
    "window:destroy",
]

# What a screen reader follows: windows, focus, selection.
ANNOUNCED_EVENTS = [
    "window:create",
    "window:activate",
    "window:deactivate",
    "window:destroy",
    "object:state-changed:active",
    "object:state-changed:focused",
    "object:state-changed:selected",
    "object:state-changed:showing",
    "object:children-changed",
    "object:active-descendant-changed",
]


def field(text):
    return (text or "").replace("\\", "\\\\").replace("\t", "\\t").replace("\n", "\\n")


def say(*fields):
    print("\t".join(field(str(f)) for f in fields), flush=True)


def states(accessible):
    return sorted(pyatspi.stateToString(s) for s in accessible.getState().getStates())


def actions(accessible):
    try:
        action = accessible.queryAction()
    except NotImplementedError:
        return []
    return [action.getName(i) for i in range(action.nActions)]


def describe(accessible):
    return [
        accessible.getRoleName(),
        accessible.name,
        ",".join(states(accessible)),
        ",".join(accessible.get_interfaces()),
        ",".join(actions(accessible)),
    ]


def children(accessible):
    return [child for child in accessible if child is not None]


def find_app(name):
    for app in children(pyatspi.Registry.getDesktop(0)):
        if app.name == name:
            return app
    return None


def find(accessible, role, name):
    """The first object under `accessible`, depth first, with that role and name."""
    if accessible.getRoleName() == role and accessible.name == name:
        return accessible
    for child in children(accessible):
        found = find(child, role, name)
        if found is not None:
            return found
    return None


def wait_until(condition):
    """Returns what `condition` returns once it is not None, checking again
    after every event that may change it."""
    # Events are also dispatched while a call waits for its answer, so the
    # loop runs only when no event has answered yet.
    found = {"result": None, "looping": False}

    def look():
        result = condition()
        if found["result"] is None:
            found["result"] = result

    def recheck(event):
        if found["result"] is None:
            look()
        if found["result"] is not None and found["looping"]:
            pyatspi.Registry.stop()

    pyatspi.Registry.registerEventListener(recheck, *WAKING_EVENTS)
    look()
    if found["result"] is None:
        found["looping"] = True
        pyatspi.Registry.start()
    pyatspi.Registry.deregisterEventListener(recheck, *WAKING_EVENTS)
    return found["result"]


def showing_app(name):
    """The application once one of its windows shows."""
    app = find_app(name)
    if app is None:
        return None
    for window in children(app):
        if "showing" in states(window):
            return app
    return None


def command_apps():
    for app in children(pyatspi.Registry.getDesktop(0)):
        say(app.name, app.get_process_id())


def command_tree(name):
    def walk(accessible, depth):
        say(depth, *describe(accessible))
        for child in children(accessible):
            walk(child, depth + 1)

    walk(wait_until(lambda: showing_app(name)), 0)


def command_events(name):
    app = wait_until(lambda: find_app(name))

    def report(event):
        source = event.source
        try:
            if source is None or source.getApplication() != app:
                return
            # Where the user now is in a list: the row, not the list; what
            # came or went: the child, not its parent.
            if event.type.startswith(
                ("object:active-descendant-changed", "object:children-changed")
            ):
                source = event.any_data
                if source is None:
                    say(event.type, event.detail1, "(no child)")
                    return
            say(event.type, event.detail1, *describe(source))
        except Exception:  # the object went while we looked at it
            say(event.type, event.detail1, "(gone)")

    pyatspi.Registry.registerEventListener(report, *ANNOUNCED_EVENTS)
    # The application learns of new listeners from the registry. Once the
    # registry has answered a later call, it has told the application; once
    # the application has answered one after that, it has heard.
    pyatspi.Registry.getDesktop(0).getRelationSet()
    app.getRelationSet()
    say("ready")
    pyatspi.Registry.start()


def command_keys(name, consumed):
    app = wait_until(lambda: showing_app(name))
    consumed = int(consumed, 0)

    def report(event):
        pressed = event.type == pyatspi.KEY_PRESSED_EVENT
        say("key:pressed" if pressed else "key:released", event.id, "", event.event_string)
        return event.id == consumed

    pyatspi.Registry.registerKeystrokeListener(
        report,
        mask=pyatspi.allModifiers(),
        kind=(pyatspi.KEY_PRESSED_EVENT, pyatspi.KEY_RELEASED_EVENT),
        synchronous=True,
        preemptive=True,
    )
    pyatspi.Registry.getDesktop(0).getRelationSet()
    app.getRelationSet()
    say("ready")
    pyatspi.Registry.start()


def command_select(name, role, container_name, index):
    app = wait_until(lambda: showing_app(name))
    container = find(app, role, container_name)
    if container is None:
        sys.exit(f"no {role} named {container_name!r}")
    if not container.querySelection().selectChild(index):
        sys.exit("the selection was refused")
    child = container.getChildAtIndex(index)
    # Selected once it says so, which a screen reader learns from an event.
    wait_until(lambda: True if "selected" in states(child) else None)
    say(*describe(child))


def command_gone(name, role, window_name):
    def gone():
        app = find_app(name)
        if app is None:
            return True
        for window in children(app):
            if window.getRoleName() == role and window.name == window_name:
                return None
        return True

    wait_until(gone)
    say("gone")


def command_do(name, role, object_name, action_name):
    app = wait_until(lambda: showing_app(name))
    target = find(app, role, object_name)
    if target is None:
        sys.exit(f"no {role} named {object_name!r}")
    names = actions(target)
    if action_name not in names:
        sys.exit(f"no action {action_name!r}, only {names}")
    if not target.queryAction().doAction(names.index(action_name)):
        sys.exit("the action was refused")
    say("done")


def command_read(name, role, object_name):
    app = wait_until(lambda: showing_app(name))
    target = find(app, role, object_name)
    if target is None:
        sys.exit(f"no {role} named {object_name!r}")
    say("description", target.description)
    interfaces = target.get_interfaces()
    if "Value" in interfaces:
        value = target.queryValue()
        say("value", value.currentValue, value.minimumValue, value.maximumValue,
            value.minimumIncrement)
    if "Text" in interfaces:
        text = target.queryText()
        offset = 0
        while offset < text.characterCount:
            word, start, end = text.getTextAtOffset(offset, pyatspi.TEXT_BOUNDARY_WORD_START)
            if end <= offset:
                sys.exit(f"no word at {offset}")
            say("word", start, word)
            offset = end


def main(args):
    commands = {
        "apps": (command_apps, 0),
        "tree": (command_tree, 1),
        "events": (command_events, 1),
        "keys": (command_keys, 2),
        "select": (command_select, 4),
        "gone": (command_gone, 3),
        "do": (command_do, 4),
        "read": (command_read, 3),
    }
    if not args or args[0] not in commands or len(args) - 1 != commands[args[0]][1]:
        sys.exit(__doc__)
    command, _ = commands[args[0]]
    values = args[1:]
    if args[0] == "select":
        values[3] = int(values[3])
    command(*values)


if __name__ == "__main__":
    main(sys.argv[1:])
