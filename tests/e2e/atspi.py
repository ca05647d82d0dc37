"""The program as a screen reader sees it, over the accessibility bus (pyatspi).

    atspi.py dump                      the main window's tree: role, name, states, actions
    atspi.py check                     every showing control of the main window has a role and a name
    atspi.py check-all                 the same in every showing window of the program
    atspi.py focused                   role, name and parent's name of the object with the keyboard focus
    atspi.py press NAME                the press action of the showing object named NAME
    atspi.py find ROLE NAME            exit 0 when a showing object with that role and name is there
    atspi.py text NAME                 the text of the showing object whose name starts with NAME
    atspi.py set-text NAME TEXT        replaces the text of the editable object named NAME
    atspi.py tabs                      the page tabs: name, selected
    atspi.py select-tab INDEX          the press action of page tab INDEX
    atspi.py alerts SECONDS            listens for shown notifications and prints their names
    atspi.py pick NAME ITEM            the press action of the item ITEM of the showing list NAME
    atspi.py value NAME                the value (selected item) of the showing list NAME
    atspi.py timed-press-any NAME      press-any, printing how long the call took in milliseconds
"""
import sys
import time

import pyatspi

APP_NAME = "Plovenix"
MAIN_PREFIX = "Plovenix "


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for _ in range(100):
        for app in desktop:
            if app is not None and app.name == APP_NAME:
                return app
        time.sleep(0.1)
    sys.exit("no accessible application named " + APP_NAME)


def main_window():
    app = application()
    for w in app:
        if w is not None and w.name.startswith(MAIN_PREFIX):
            return w
    sys.exit("no main window among: " + ", ".join(w.name for w in app if w is not None))


def showing(acc):
    s = acc.getState()
    return s.contains(pyatspi.STATE_SHOWING) and s.contains(pyatspi.STATE_VISIBLE)


def walk(acc, depth=0, only_showing=True):
    yield acc, depth
    for i in range(acc.childCount):
        c = acc.getChildAtIndex(i)
        if c is None:
            continue
        if only_showing and not showing(c):
            continue
        yield from walk(c, depth + 1, only_showing)


def actions(acc):
    try:
        a = acc.queryAction()
    except NotImplementedError:
        return []
    return [a.getName(i) for i in range(a.nActions)]


def describe(acc):
    states = [pyatspi.stateToString(s) for s in acc.getState().getStates()]
    return "%s | %s | %s | %s" % (acc.getRoleName(), acc.name, ",".join(sorted(states)), ",".join(actions(acc)))


# Roles that only hold other objects and are not controls of their own.
CONTAINERS = {"filler", "panel", "layered pane", "frame", "menu bar", "page tab list", "status bar", "unknown"}


def find_named(name):
    """The showing object named name; an enabled one before one that is not (both timer panels
    show, one of them disabled, and their start buttons share a name)."""
    named = [acc for acc, _ in walk(main_window()) if acc.name == name]
    enabled = [acc for acc in named if acc.getState().contains(pyatspi.STATE_SENSITIVE)]
    return (enabled or named or [None])[0]


def press(acc):
    a = acc.queryAction()
    for i in range(a.nActions):
        if a.getName(i).lower() == "press":
            a.doAction(i)
            return
    sys.exit("no press action on " + describe(acc))


def main(argv):
    cmd = argv[1]
    if cmd == "dump":
        for acc, depth in walk(main_window(), only_showing=False):
            print("  " * depth + describe(acc))
    elif cmd == "dump-all":
        for w in application():
            if w is None or not showing(w):
                continue
            for acc, depth in walk(w):
                print("  " * depth + describe(acc))
    elif cmd == "press-any":
        # An entry of a menu, showing or not.
        for acc, _ in walk(main_window(), only_showing=False):
            if acc.name == argv[2] and "Press" in actions(acc):
                press(acc)
                return 0
        sys.exit("nothing is named " + argv[2])
    elif cmd == "timed-press-any":
        for acc, _ in walk(main_window(), only_showing=False):
            if acc.name == argv[2] and "Press" in actions(acc):
                a = acc.queryAction()
                index = [a.getName(i) for i in range(a.nActions)].index("Press")
                begin = time.monotonic()
                a.doAction(index)
                print(int((time.monotonic() - begin) * 1000))
                return 0
        sys.exit("nothing is named " + argv[2])
    elif cmd in ("pick", "value"):
        lists = [a for a, _ in walk(main_window()) if a.getRoleName() == "combo box" and a.name == argv[2]]
        lists.sort(key=lambda a: not a.getState().contains(pyatspi.STATE_SENSITIVE))
        if not lists:
            sys.exit("no showing list is named " + argv[2])
        combo = lists[0]
        items = [combo.getChildAtIndex(i) for i in range(combo.childCount)]
        if cmd == "value":
            selected = [i.name for i in items if i is not None and i.getState().contains(pyatspi.STATE_SELECTED)]
            print(selected[0] if selected else "")
            return 0
        item = next((i for i in items if i is not None and i.name == argv[3]), None)
        if item is None:
            sys.exit("the list %s has no item %s" % (argv[2], argv[3]))
        press(item)
    elif cmd in ("check", "check-all"):
        bad = []
        count = 0
        roots = [main_window()] if cmd == "check" else [w for w in application() if w is not None and showing(w)]
        print("windows: " + ", ".join(w.name for w in roots))
        for acc, _ in (pair for root in roots for pair in walk(root)):
            role = acc.getRoleName()
            if role in CONTAINERS and not acc.name:
                continue
            # The menu bar's gap before the last title is an empty entry that takes no keys.
            if role == "menu item" and not acc.name and not acc.getState().contains(pyatspi.STATE_SENSITIVE):
                continue
            count += 1
            if not role or role == "unknown" or not acc.name.strip():
                bad.append(describe(acc))
        print("controls: %d" % count)
        if bad:
            print("without role or name:\n  " + "\n  ".join(bad))
            return 1
    elif cmd == "focused":
        for acc, _ in walk(main_window()):
            if acc.getState().contains(pyatspi.STATE_FOCUSED):
                parent = acc.parent
                print("%s|%s|%s" % (acc.getRoleName(), acc.name, parent.name if parent is not None else ""))
                return 0
        print("none||")
    elif cmd == "press":
        acc = find_named(argv[2])
        if acc is None:
            sys.exit("nothing showing is named " + argv[2])
        press(acc)
    elif cmd == "find":
        for acc, _ in walk(main_window()):
            if acc.getRoleName() == argv[2] and acc.name == argv[3]:
                return 0
        return 1
    elif cmd == "text":
        for acc, _ in walk(main_window()):
            if acc.name.startswith(argv[2]):
                t = acc.queryText()
                print(t.getText(0, -1))
                return 0
        sys.exit("nothing showing is named " + argv[2])
    elif cmd == "set-text":
        acc = next((a for a, _ in walk(main_window()) if a.name == argv[2] and a.getRoleName() == "text"), None)
        if acc is None:
            sys.exit("no showing text is named " + argv[2])
        if not acc.queryEditableText().setTextContents(argv[3]):
            sys.exit("the text of %s could not be set" % argv[2])
    elif cmd == "tabs":
        for acc, _ in walk(main_window()):
            if acc.getRoleName() == "page tab":
                print("%s|%d" % (acc.name, acc.getState().contains(pyatspi.STATE_SELECTED)))
    elif cmd == "select-tab":
        tabs = [acc for acc, _ in walk(main_window(), only_showing=False) if acc.getRoleName() == "page tab"]
        press(tabs[int(argv[2])])
    elif cmd == "alerts":
        seen = []

        def on_event(event):
            if event.source.getRoleName() == "notification" and event.detail1 == 1:
                seen.append(event.source.name)
                print(event.source.name, flush=True)

        application()
        pyatspi.Registry.registerEventListener(on_event, "object:state-changed:showing")
        from gi.repository import GLib

        GLib.timeout_add(int(float(argv[2]) * 1000), pyatspi.Registry.stop)
        pyatspi.Registry.start()
        return 0 if seen else 1
    else:
        sys.exit("unknown command " + cmd)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
