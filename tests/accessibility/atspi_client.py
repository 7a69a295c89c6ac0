"""A screen reader's acts on Tolvane's window over the accessibility bus.

Finds the application by name, checks what a screen reader is told (a frame,
pressed pedals, a spoken sentence after each action), and performs a
person's requests the way a screen reader does: press pedal A, toggle Get
Chord, set the note box's text, select an item of the list, toggle "Minor".
Every wait is bounded; any failure exits non-zero with one line saying why.
"""
import sys
import time

import pyatspi
from gi.repository import GLib

TIMEOUT = 30.0
heard = []  # (role name, accessible name) of notifications as they show


def pump():
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


STARTED = time.monotonic()


def log(what):
    print("%6.2f s  %s" % (time.monotonic() - STARTED, what), file=sys.stderr, flush=True)


def wait_until(predicate, what):
    log("waiting for " + what)
    deadline = time.monotonic() + TIMEOUT
    while time.monotonic() < deadline:
        pump()
        value = predicate()
        if value:
            return value
        time.sleep(0.05)
    sys.exit("timed out waiting for " + what)


def find_app(name):
    def app():
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            child = desktop.getChildAtIndex(i)
            if child is not None and child.name == name:
                return child
        return None
    return wait_until(app, "the application " + name + " on the accessibility bus")


def find(root, roles, name):
    """The first descendant of one of the roles with that name. Tables and
    lists are not searched into: every cell would cost a call over the bus."""
    roles = roles if isinstance(roles, tuple) else (roles,)
    queue = [root]
    while queue:
        node = queue.pop(0)
        for i in range(node.childCount):
            child = node.getChildAtIndex(i)
            if child is None:
                continue
            role = child.getRole()
            if role in roles and child.name == name:
                return child
            if role not in (pyatspi.ROLE_TABLE, pyatspi.ROLE_LIST):
                queue.append(child)
    sys.exit("no %s named %r" % (" or ".join(str(pyatspi.Role(r)) for r in roles), name))


def do_action(accessible, action):
    actions = accessible.queryAction()
    names = [actions.getName(i) for i in range(actions.nActions)]
    if action not in names:
        sys.exit("%r offers %s, not %r" % (accessible.name, names, action))
    actions.doAction(names.index(action))


def has_state(accessible, state):
    return accessible.getState().contains(state)


def expect_heard(sentence):
    wait_until(lambda: ("notification", sentence) in heard, "the sentence " + repr(sentence))


def on_showing(event):
    if event.detail1 == 1:
        heard.append((event.source.getRoleName(), event.source.name))


focused = []


def on_focused(event):
    if event.detail1 == 1:
        focused.append(event.source.name)


def wait_for_events(frame):
    """The application learns of our listeners asynchronously: until it has,
    it sends no events. Moving the focus between two widgets (which runs no
    handler and changes nothing a dump shows) until a focus event arrives
    proves it sends them."""
    boxes = [find(frame, pyatspi.ROLE_TEXT, "note or key"),
             find(frame, pyatspi.ROLE_LIST, "Valid Entries")]
    log("waiting for the application to send events")
    deadline = time.monotonic() + TIMEOUT
    turn = 0
    while not focused:
        if time.monotonic() > deadline:
            sys.exit("timed out waiting for the application to send events")
        boxes[turn % 2].queryComponent().grabFocus()
        turn += 1
        for _ in range(10):
            pump()
            time.sleep(0.02)


def main():
    pyatspi.Registry.registerEventListener(on_showing, "object:state-changed:showing")
    pyatspi.Registry.registerEventListener(on_focused, "object:state-changed:focused")
    app = find_app(sys.argv[1])
    frame = wait_until(lambda: app.childCount > 0 and app.getChildAtIndex(0), "the window")
    if frame.getRole() != pyatspi.ROLE_FRAME:
        sys.exit("the window is a %s, not a frame" % frame.getRoleName())

    wait_for_events(frame)

    pedal = find(frame, (pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_PUSH_BUTTON), "pedal A")
    log("pedal A is a " + pedal.getRoleName())
    if pedal.description != "pedal A: UP":
        sys.exit("pedal A is described as %r" % pedal.description)
    do_action(pedal, "Press")
    wait_until(lambda: has_state(pedal, pyatspi.STATE_CHECKED), "pedal A to read as pressed")
    expect_heard("Pedal A down: strings 5 and 10 now C sharp")

    chord = find(frame, pyatspi.ROLE_RADIO_BUTTON, "Get Chord")
    do_action(chord, "Toggle")
    wait_until(lambda: has_state(chord, pyatspi.STATE_CHECKED), "Get Chord to be checked")

    note = find(frame, pyatspi.ROLE_TEXT, "note or key")
    note.queryEditableText().setTextContents("D")
    wait_until(lambda: note.queryText().getText(0, -1) == "D", "the note box to read D")

    entries = find(frame, pyatspi.ROLE_LIST, "Valid Entries")
    entries.queryTable().addRowSelection(5)
    wait_until(lambda: note.queryText().getText(0, -1) == "F", "the list's pick to reach the box")

    minor = find(frame, pyatspi.ROLE_RADIO_BUTTON, "Minor")
    do_action(minor, "Press")
    wait_until(lambda: has_state(minor, pyatspi.STATE_CHECKED), "Minor to be checked")
    wait_until(lambda: any(name.startswith("Get Chord, F Minor: ") for _, name in heard),
               "the sentence for F Minor")
    pump()


if __name__ == "__main__":
    main()
