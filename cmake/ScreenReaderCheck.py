#!/usr/bin/python3
"""Reads a program's screens as a screen reader does, through AT-SPI.

Runs inside a session with an X display, a D-Bus session bus and the AT-SPI
bus (ScreenReaderCheck.sh sets them up). For each run of the screens file it
starts the program with its own home and XDG folders, then for each screen:
opens it (keys, or the program opens it itself), finds its window by title
and checks that
  - every control that takes the focus and is on screen has a name (a combo
    box is named by its label, as Orca names it);
  - giving a control the focus raises the focus event, with that name;
  - a Tab key moves the focus with the same event;
then closes the screen (keys) and ends the program.

A process that passes for a screen reader runs while the program starts (it
looks for its reader then): the one the run names ("reader": "orca"), else
PC-Talker, for which the program speaks the focus itself. The program's
speech is recorded, and no Tab may make it say a text twice. Under a reader
that reads the focus itself (Orca) no Tab may make the program speak at all;
the texts of "spoken" must have been said by the end of any run.

Every wait has a time limit; the program is killed at the end in any case.

Screens file (JSON):
  {"runs": [{"program": "DovraServer4",          path below the bin folder
             "args": [...],
             "env": {"NAME": "value"},             "@bin@" and "@port@" are
                                                   replaced (a free TCP port
                                                   whose neighbour is free)
             "application": "DovraServer4",        its name on the desktop
             "reader": "orca",                     optional, see above
                                                   (default "PCTalker.exe")
             "server": {"program": "DovraServer4", optional: started first
                        "args": [...],             with the run's folders and
                        "port": "@port@"},         environment, waited for
                                                   until it listens on the
                                                   port, ended with the run
             "setup": [{"program": "SeedChartServer",  optional: run in turn
                        "args": ["@port@"]}],      once the server listens
                                                   (records the screens
                                                   need); each must end
                                                   with status 0
             "spoken": ["..."],                    optional, see above
             "screens": [{"title": "...",          window title
                          "open": ["alt+s", "c"],  keys that open it, sent
                                                   to the run's first window
                                                   (or "from": its title)
                          "close": ["Escape"]}]}]} keys that close it
Keys: "alt+x" (the menu with access key x), "ctrl+x", "Escape", "Return", "Tab", "Up", "Down", "Left", "Right",
"F1".."F12", or one character.

A run may say "parts": N, or a list of the screens where parts begin (see
part_of): its screens are then checked in parts, each part a start of the
program of its own (ScreenReaderCheck.sh starts one part;
the build registers one test per part, so the parts run side by side). The
run's first screen is the window the others open from: every part waits for
it, only the first part checks it.

Usage: ScreenReaderCheck.py <screens.json> <bin folder> [<run>.<part>]
(run and part counted from 1; without it, every run whole.)
Exit status 0 when every screen passed, 1 otherwise.
"""

import ctypes
import ctypes.util
import json
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

import pyatspi
from gi.repository import GLib

# Limits, in seconds.
APP_START_LIMIT = 40
SERVER_START_LIMIT = 30
SETUP_LIMIT = 60
WINDOW_LIMIT = 15
EVENT_LIMIT = 5
MENU_LIMIT = 5
KEY_PAUSE = 0.25
# After the program has answered two calls (see settle), the time in which
# no new focus event may come before the focus counts as settled.
QUIET = 0.1
# AT-SPI calls into a program that does not answer give up after this (ms).
CALL_LIMIT_MS = 5000

KEYSYMS = {"Escape": 0xFF1B, "Return": 0xFF0D, "Tab": 0xFF09, "Up": 0xFF52, "Down": 0xFF54, "Left": 0xFF51, "Right": 0xFF53}
ALT_MASK = 1 << 3  # Mod1
CONTROL_MASK = 1 << 2

failures = []
# SCREEN_CHECK_VERBOSE=1: every focus event is shown.
VERBOSE = os.environ.get("SCREEN_CHECK_VERBOSE") == "1"


def fail(where, what):
    failures.append(f"{where}: {what}")
    print(f"FAIL {where}: {what}", flush=True)


def pump(seconds=0.0):
    """Lets the AT-SPI events arrive for a while."""
    end = time.monotonic() + seconds
    context = GLib.MainContext.default()
    while True:
        while context.pending():
            context.iteration(False)
        if time.monotonic() >= end:
            return
        time.sleep(0.02)


def settle(acc, quiet=QUIET):
    """Lets the program finish what a key started, without a fixed wait of
    its own: the program sends its events and the answers to calls over one
    bus connection, in order, so once it has answered a call, every event it
    raised before is here. Two calls in turn let it also run what it put off
    to the next turn of its event loop (a focus handed on by a zero timer).
    Then `quiet` seconds without a new focus event."""
    for _ in range(2):
        try:
            acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        except Exception:  # the object is gone: wait as long as before
            pump(0.3)
            return
        pump()
    pump(quiet)


def wait_for(predicate, limit):
    end = time.monotonic() + limit
    while time.monotonic() < end:
        try:
            value = predicate()
        except Exception:  # the tree changes while it is read
            value = None
        if value:
            return value
        pump(0.1)
    return None


def free_port_pair():
    for _ in range(50):
        with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as tcp:
            tcp.bind(("0.0.0.0", 0))
            port = tcp.getsockname()[1]
        if port >= 65534:
            continue
        try:
            with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as udp:
                udp.bind(("0.0.0.0", port + 1))
            return port
        except OSError:
            continue
    raise RuntimeError("no free port pair")


# --- The tree ------------------------------------------------------------

def state_of(acc):
    return acc.getState()


def children(acc):
    for i in range(acc.childCount):
        child = acc.getChildAtIndex(i)
        if child is not None:
            yield child


# Item views and menus hold items, not controls.
LEAF_ROLES = {pyatspi.ROLE_TABLE, pyatspi.ROLE_TREE, pyatspi.ROLE_TREE_TABLE, pyatspi.ROLE_LIST,
              pyatspi.ROLE_MENU_BAR, pyatspi.ROLE_MENU, pyatspi.ROLE_POPUP_MENU}


def controls(window):
    """Every control of the window that takes the focus and is on screen."""
    found = []

    def walk(acc, path):
        try:
            role = acc.getRole()
            states = state_of(acc)
        except Exception:
            return
        if acc is not window and states.contains(pyatspi.STATE_FOCUSABLE) and \
                states.contains(pyatspi.STATE_SHOWING):
            found.append((acc, path))
        if role in LEAF_ROLES:
            return
        # A combo box's own field is part of the box.
        if role == pyatspi.ROLE_COMBO_BOX:
            return
        for child in children(acc):
            walk(child, f"{path}/{child.getRoleName()}")

    walk(window, window.getRoleName())
    return found


def label_names(acc):
    names = []
    for relation in acc.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            for i in range(relation.getNTargets()):
                target = relation.getTarget(i)
                if target is not None and target.name:
                    names.append(target.name.strip())
    return " ".join(n for n in names if n)


def spoken_name(acc):
    """The name Orca gives the control: a combo box's label (its own name is
    its text), otherwise its accessible name."""
    if acc.getRole() == pyatspi.ROLE_COMBO_BOX:
        return label_names(acc)
    return (acc.name or "").strip()


def describe(acc, path):
    return f"{path} '{(acc.name or '')}'"


def find_application(name):
    desktop = pyatspi.Registry.getDesktop(0)
    for app in children(desktop):
        if app.name == name:
            return app
    return None


def find_window(app, title):
    for window in children(app):
        if window.name == title and state_of(window).contains(pyatspi.STATE_SHOWING):
            return window
    return None


# --- Keys ----------------------------------------------------------------

class X11:
    """Gives a window the keyboard focus, as a window manager would when a
    dialog closes; the virtual display has no window manager."""

    def __init__(self):
        self.lib = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11") or "libX11.so.6")
        lib = self.lib
        lib.XOpenDisplay.restype = ctypes.c_void_p
        lib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        lib.XDefaultRootWindow.restype = ctypes.c_ulong
        lib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        lib.XInternAtom.restype = ctypes.c_ulong
        lib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        lib.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                                   ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                                   ctypes.POINTER(ctypes.c_uint)]
        lib.XGetWindowProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long,
                                           ctypes.c_long, ctypes.c_int, ctypes.c_ulong,
                                           ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_int),
                                           ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_ulong),
                                           ctypes.POINTER(ctypes.c_void_p)]
        lib.XFree.argtypes = [ctypes.c_void_p]
        lib.XSetInputFocus.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_ulong]
        lib.XRaiseWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        lib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.display = lib.XOpenDisplay(None)
        if not self.display:
            raise RuntimeError("no X display")
        self.name_atom = lib.XInternAtom(self.display, b"_NET_WM_NAME", 0)
        self.utf8_atom = lib.XInternAtom(self.display, b"UTF8_STRING", 0)

    def title(self, window):
        kind = ctypes.c_ulong()
        fmt = ctypes.c_int()
        count = ctypes.c_ulong()
        after = ctypes.c_ulong()
        data = ctypes.c_void_p()
        if self.lib.XGetWindowProperty(self.display, window, self.name_atom, 0, 1024, 0, self.utf8_atom,
                                       ctypes.byref(kind), ctypes.byref(fmt), ctypes.byref(count),
                                       ctypes.byref(after), ctypes.byref(data)) != 0 or not data.value:
            return None
        text = ctypes.string_at(data.value, count.value).decode("utf-8", "replace")
        self.lib.XFree(data)
        return text

    def find(self, window, title, depth=0):
        if self.title(window) == title:
            return window
        if depth >= 3:
            return None
        root = ctypes.c_ulong()
        parent = ctypes.c_ulong()
        kids = ctypes.POINTER(ctypes.c_ulong)()
        n = ctypes.c_uint()
        if not self.lib.XQueryTree(self.display, window, ctypes.byref(root), ctypes.byref(parent),
                                   ctypes.byref(kids), ctypes.byref(n)):
            return None
        try:
            for i in range(n.value):
                found = self.find(kids[i], title, depth + 1)
                if found:
                    return found
        finally:
            if kids:
                self.lib.XFree(kids)
        return None

    def focus(self, title):
        window = self.find(self.lib.XDefaultRootWindow(self.display), title)
        if not window:
            return False
        self.lib.XRaiseWindow(self.display, window)
        self.lib.XSetInputFocus(self.display, window, 2, 0)  # RevertToParent, CurrentTime
        self.lib.XSync(self.display, 0)
        return True


x11 = None


def press(keysym):
    pyatspi.Registry.generateKeyboardEvent(keysym, None, pyatspi.KEY_SYM)


def menu_open(app):
    # The menu of a window inside the main window (an MDI child's own menu
    # bar) lies deeper than the main window's.
    def walk(acc, depth):
        if depth > 10:
            return False
        if acc.getRole() in (pyatspi.ROLE_POPUP_MENU, pyatspi.ROLE_MENU) and \
                state_of(acc).contains(pyatspi.STATE_SHOWING):
            return True
        return any(walk(c, depth + 1) for c in children(acc))
    return walk(app, 0)


def send_keys(app, keys, where, awaited=False):
    """Types the keys, each once the one before has had its effect; awaited:
    the caller waits for the last one's effect itself (a window of its own
    that opens or closes)."""
    for number, key in enumerate(keys, 1):
        if key.startswith("alt+") and len(key) == 5:
            # An access key that a button shares with the menu moves between
            # the two at each press, so the key is pressed again until the
            # menu opens.
            for _ in range(3):
                pyatspi.Registry.generateKeyboardEvent(ALT_MASK, None, pyatspi.KEY_LOCKMODIFIERS)
                press(ord(key[4]))
                pyatspi.Registry.generateKeyboardEvent(ALT_MASK, None, pyatspi.KEY_UNLOCKMODIFIERS)
                if wait_for(lambda: menu_open(app), MENU_LIMIT / 3):
                    break
            else:
                fail(where, f"{key} opened no menu")
                return False
        elif key.startswith("ctrl+") and len(key) == 6:
            pyatspi.Registry.generateKeyboardEvent(CONTROL_MASK, None, pyatspi.KEY_LOCKMODIFIERS)
            press(ord(key[5]))
            pyatspi.Registry.generateKeyboardEvent(CONTROL_MASK, None, pyatspi.KEY_UNLOCKMODIFIERS)
        elif key in KEYSYMS:
            press(KEYSYMS[key])
        elif key.startswith("F") and key[1:].isdigit():
            press(0xFFBE + int(key[1:]) - 1)
        elif len(key) == 1:
            press(ord(key))
        else:
            raise ValueError(f"unknown key {key!r}")
        pump(0 if awaited and number == len(keys) else KEY_PAUSE)
    return True


# --- Focus events --------------------------------------------------------

class FocusEvents:
    def __init__(self):
        self.events = []
        pyatspi.Registry.registerEventListener(self.on_event, "object:state-changed:focused")

    def on_event(self, event):
        if event.detail1 == 1:
            self.events.append(event.source)
            if VERBOSE:
                try:
                    source = event.source
                    parent = source.parent
                    print(f"  focus: {source.getRoleName()} '{source.name}' in "
                          f"{parent.getRoleName() if parent else None} '{parent.name if parent else ''}'",
                          flush=True)
                except Exception as e:
                    print(f"  focus: unreadable source ({e})", flush=True)

    def clear(self, window):
        """Forgets the events so far, once the program has raised them all."""
        settle(window, 0)
        self.events.clear()

    def wait(self, accept):
        """The first focus event whose source passes accept, within the limit."""
        end = time.monotonic() + EVENT_LIMIT
        while time.monotonic() < end:
            pump(0.05)
            for source in self.events:
                try:
                    if accept(source):
                        return source
                except Exception:
                    continue
        return None

    def close(self):
        pyatspi.Registry.deregisterEventListener(self.on_event, "object:state-changed:focused")


class Facts:
    """What same() and inside() ask of an object, read once over AT-SPI while
    a screen's controls are sorted: every question is a call into the
    program, and comparing each control with each other one asks thousands."""

    def __init__(self):
        self.known = {}

    def of(self, acc):
        facts = self.known.get(acc)
        if facts is None:
            facts = (acc.getRole(), acc.name, acc.getIndexInParent(), acc.parent)
            self.known[acc] = facts
        return facts

    def parent(self, acc):
        return self.of(acc)[3]


class Live:
    """Asks the program every time (the objects change while keys go in)."""

    @staticmethod
    def of(acc):
        return (acc.getRole(), acc.name, acc.getIndexInParent(), acc.parent)

    @staticmethod
    def parent(acc):
        return acc.parent


def same(a, b, facts=Live):
    try:
        if a == b:
            return True
        fa, fb = facts.of(a), facts.of(b)
        return fa[:3] == fb[:3] and fa[3] == fb[3]
    except Exception:
        return False


def inside(acc, outer, facts=Live):
    node = acc
    for _ in range(10):
        if node is None:
            return False
        if same(node, outer, facts):
            return True
        try:
            node = facts.parent(node)
        except Exception:
            return False
    return False


class SpeechLog:
    """What the program asked its screen reader to say, one line each."""

    def __init__(self, path, reads_focus):
        self.path = path
        # The reader reads the focus itself: the program leaves it alone.
        self.reads_focus = reads_focus

    def lines(self):
        try:
            with open(self.path, encoding="utf-8", errors="replace") as f:
                return f.read().splitlines()
        except FileNotFoundError:
            return []


def child_frame_of(acc, window):
    """The frame inside the window (a document window of a multi-document
    main window) that is or holds acc, or None."""
    try:
        node = acc
        for _ in range(12):
            if node is None or same(node, window):
                return None
            if node.getRole() in (pyatspi.ROLE_FRAME, pyatspi.ROLE_WINDOW, pyatspi.ROLE_INTERNAL_FRAME):
                return node
            node = node.parent
    except Exception:
        return None
    return None


def split_pane_child_of(acc, window):
    """The pane of a split window (a child of a split pane) that is or holds
    acc, or None."""
    try:
        node = acc
        for _ in range(12):
            if node is None or same(node, window):
                return None
            parent = node.parent
            if parent is not None and parent.getRole() == pyatspi.ROLE_SPLIT_PANE:
                return node
            node = parent
    except Exception:
        return None
    return None


ITEM_ROLES = (pyatspi.ROLE_TABLE_CELL, pyatspi.ROLE_LIST_ITEM, pyatspi.ROLE_TREE_ITEM)


def focused_control(acc, depth=0):
    if depth > 30:
        return None
    try:
        if state_of(acc).contains(pyatspi.STATE_FOCUSED):
            # A view's current item stays marked focused after the view lost
            # the keyboard: it counts only while its view has the focus.
            if acc.getRole() not in ITEM_ROLES or \
                    state_of(acc.parent).contains(pyatspi.STATE_FOCUSED):
                return acc
    except Exception:
        return None
    for child in children(acc):
        hit = focused_control(child, depth + 1)
        if hit is not None:
            return hit
    return None


def focused_in(window):
    """The object inside the window that has the keyboard focus, or None."""
    for child in children(window):
        hit = focused_control(child)
        if hit is not None:
            return hit
    return None


def check_focus(focus, window, found, where, speech):
    """Tabs once round the window: each Tab raises a focus event naming the
    control it reached, and every control that can take the focus is reached.
    With a screen reader that reads the focus, the program says nothing.
    In a window of document windows the round is that of the document window
    holding the focus: Tab never leaves a document window. Nor does it leave
    a form in a pane of a split window: from a form the round is the form's;
    from a control of its own (a tree) it goes on into the next pane's form,
    and the control it started on counts as reached."""
    usable = [acc for acc, _ in found if state_of(acc).contains(pyatspi.STATE_SENSITIVE)]
    holder = focused_in(window)
    frame = child_frame_of(holder, window) if holder is not None else None
    if frame is not None:
        usable = [acc for acc in usable if same(child_frame_of(acc, window) or window, frame)]
    inner = holder
    for _ in range(10):
        deeper = focused_in(inner) if inner is not None else None
        if deeper is None or same(deeper, inner):
            break
        inner = deeper
    pane = split_pane_child_of(inner, window) if inner is not None else None
    start = None
    if pane is not None:
        if any(same(pane, acc) for acc in usable):
            start = pane
        else:
            usable = [acc for acc in usable if inside(acc, pane)]
    if len(usable) == 1:
        # The only control of a window keeps the focus: Tab has nowhere to go.
        if not state_of(usable[0]).contains(pyatspi.STATE_FOCUSED):
            fail(where, f"the only control, {usable[0].getRoleName()} '{usable[0].name}', has no focus")
        return
    reached = [start] if start is not None else []
    for step in range(len(usable) + 1):
        focus.clear(window)
        said = len(speech.lines()) if speech else 0
        press(KEYSYMS["Tab"])
        source = focus.wait(lambda s: inside(s, window))
        if source is not None:
            # One key may pass the focus on more than once (a view hands it to
            # its current item): the last event names where it stays.
            # The program's speech counts as well: no new focus event and no
            # new line of speech for the quiet time.
            for _ in range(10):
                count = (len(focus.events), len(speech.lines()) if speech else 0)
                settle(source)
                if (len(focus.events), len(speech.lines()) if speech else 0) == count:
                    break
            source = next((s for s in reversed(focus.events) if inside(s, window)), source)
        if speech:
            # What the program says of the focus it says as the focus moves,
            # in the log once the focus has settled; speech it puts off for a
            # moment is in the next Tab's share, and after the last Tab it
            # gets as long as it always had.
            if step == len(usable):
                pump(0.2)
            # A stop of the program's own speech says nothing.
            spoken = [line for line in speech.lines()[said:] if line and line != "[STOP]"]
            if spoken and speech.reads_focus:
                fail(where, f"Tab {step + 1}: the program spoke the focus the reader reads: {spoken}")
            # A text pane is read whole, one text of many lines, which may
            # repeat one another: only other controls' speech is looked at.
            try:
                whole_text = source is not None and state_of(source).contains(pyatspi.STATE_MULTI_LINE)
            except Exception:
                whole_text = False
            twice = sorted({line for line in spoken if spoken.count(line) > 1})
            if twice and not whole_text:
                fail(where, f"Tab {step + 1}: the program said a text twice: {twice} (it said {spoken})")
        if source is None:
            fail(where, f"Tab {step + 1} raised no focus event")
            return
        # The objects hold still now that the focus has settled.
        facts = Facts()
        owner = next((a for a in usable if inside(source, a, facts)), None)
        if owner is None:
            fail(where, f"Tab {step + 1} moved the focus to {source.getRoleName()} '{source.name}', "
                        "which is not a control on screen")
            continue
        reached.append(owner)
        # An item or inner field that takes the focus is read with its control.
        heard = spoken_name(source) if same(source, owner, facts) else spoken_name(owner)
        if not heard:
            fail(where, f"Tab {step + 1} reached an unnamed {owner.getRoleName()}")
    facts = Facts()
    for acc in usable:
        if not any(same(acc, r, facts) or same_radio_group(acc, r) for r in reached):
            fail(where, f"Tab never reached {acc.getRoleName()} '{acc.name}'")


def same_radio_group(a, b):
    """Radio buttons side by side are one stop of the Tab round; the arrow
    keys move among them."""
    try:
        return a.getRole() == b.getRole() == pyatspi.ROLE_RADIO_BUTTON and a.parent == b.parent
    except Exception:
        return False


def active_frame_controls(window, found, facts=Live):
    """In a window of several frames (the MDI children of a main window) the
    keyboard stays in the frame that has it, as Tab does: the controls of
    the other frames are not this screen's."""
    frames = []

    def walk(acc, depth):
        if depth > 30:
            return
        for child in children(acc):
            try:
                role = child.getRole()
            except Exception:
                continue
            if role in (pyatspi.ROLE_INTERNAL_FRAME, pyatspi.ROLE_WINDOW, pyatspi.ROLE_FRAME):
                frames.append(child)
            walk(child, depth + 1)

    walk(window, 0)
    holding = [f for f in frames if any(inside(acc, f, facts) for acc, _ in found)]
    if len(holding) < 2:
        return found
    focused = focused_control(window)
    active = next((f for f in holding if focused is not None and inside(focused, f)), None)
    if active is None:
        return found
    return [(acc, path) for acc, path in found if inside(acc, active, facts)]


def check_screen(app, focus, screen, where, speech):
    title = screen["title"]
    window = wait_for(lambda: find_window(app, title), WINDOW_LIMIT)
    if window is None:
        titles = [w.name for w in children(app)]
        fail(where, f"no window '{title}' (windows: {titles})")
        return False
    pump(0.5)  # the dialog finishes its start
    found = controls(window)
    # A frame that holds controls (a window inside the window, as an MDI
    # child) is no control of its own: the keyboard goes to what it holds.
    facts = Facts()
    found = [(acc, path) for acc, path in found
             if not any(other is not acc and inside(other, acc, facts) for other, _ in found)]
    found = active_frame_controls(window, found, facts)
    if not found:
        fail(where, "no control takes the focus")
    for acc, path in found:
        if VERBOSE:
            print(f"  control: {describe(acc, path)}", flush=True)
        if not spoken_name(acc):
            fail(where, f"no name: {describe(acc, path)}")
    check_focus(focus, window, found, where, speech)
    print(f"checked {where}: {len(found)} controls", flush=True)
    return True


# --- Runs ----------------------------------------------------------------

def closed(process, app, title):
    if process.poll() is not None:
        return True
    try:
        return find_window(app, title) is None
    except Exception:
        return False


def expand(text, values):
    for key, value in values.items():
        text = text.replace(key, value)
    return text


def start_reader(root, name, env):
    """A process that passes for the screen reader: sleep under its name, in
    the run's reader scope, which only the run's own programs see."""
    path = os.path.join(root, name)
    shutil.copy("/bin/sleep", path)
    os.chmod(path, 0o700)
    return subprocess.Popen([name, "600"], executable=path, stdin=subprocess.DEVNULL, env=env)


def stop_reader(reader):
    reader.kill()
    reader.wait(timeout=10)


def listening(port):
    try:
        with socket.create_connection(("127.0.0.1", port), timeout=1):
            return True
    except OSError:
        return False


def start_server(server, bin_dir, env, values, log):
    """Starts the run's server and waits until it listens; None when it does not."""
    program = os.path.join(bin_dir, server["program"])
    args = [expand(a, values) for a in server.get("args", [])]
    process = subprocess.Popen([program] + args, env=env, stdout=log, stderr=subprocess.STDOUT,
                               stdin=subprocess.DEVNULL, start_new_session=True)
    port = int(expand(server["port"], values))
    end = time.monotonic() + SERVER_START_LIMIT
    while time.monotonic() < end and process.poll() is None:
        if listening(port):
            return process
        time.sleep(0.2)
    if process.poll() is None:
        os.killpg(process.pid, signal.SIGKILL)
        process.wait(timeout=10)
    return None


def part_count(run):
    parts = run.get("parts", 1)
    return len(parts) + 1 if isinstance(parts, list) else parts


def part_of(run, part):
    """The screens of one part. The first screen (the window the others open
    from) belongs to part 1. "parts": N cuts the rest into N parts of nearly
    equal size; "parts": [4, 7] starts a part at screen 4 and one at screen 7
    (counted from 1), for screens that build on the ones before them."""
    screens = run["screens"]
    parts = run.get("parts", 1)
    if isinstance(parts, list):
        starts = [1] + [n - 1 for n in parts] + [len(screens)]
        return screens[starts[part - 1] - (1 if part == 1 else 0):starts[part]]
    rest = screens[1:]
    begin = (part - 1) * len(rest) // parts
    end = part * len(rest) // parts
    return ([screens[0]] if part == 1 else []) + rest[begin:end]


def run_program(run, bin_dir, focus, part=1):
    root = tempfile.mkdtemp(prefix="screen-check-")
    log_path = os.path.join(root, "program.log")
    process = None
    server = None
    reader = None
    speech = None
    try:
        for sub in ("home/Documents", "data", "config"):
            os.makedirs(os.path.join(root, sub))
        os.makedirs(os.path.join(root, "run"), mode=0o700)
        values = {"@bin@": bin_dir, "@port@": str(free_port_pair())}
        env = dict(os.environ)
        env.update({
            "HOME": os.path.join(root, "home"),
            "XDG_DOCUMENTS_DIR": os.path.join(root, "home/Documents"),
            "XDG_DATA_HOME": os.path.join(root, "data"),
            "XDG_CONFIG_HOME": os.path.join(root, "config"),
            "XDG_RUNTIME_DIR": os.path.join(root, "run"),
            "QT_QPA_PLATFORM": "xcb",
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
            "QT_ACCESSIBILITY": "1",
            # Stand-in readers of checks running side by side stay apart.
            "ORLO_READER_SCOPE": root,
        })
        for name, value in run.get("env", {}).items():
            env[name] = expand(value, values)
        if run.get("server"):
            with open(os.path.join(root, "server.log"), "wb") as log:
                server = start_server(run["server"], bin_dir, dict(env, QT_QPA_PLATFORM="offscreen"), values, log)
            if not server or server.poll() is not None:
                fail(run["program"], f"the server {run['server']['program']} did not listen "
                                     f"within {SERVER_START_LIMIT} s")
                return
        for setup in run.get("setup", []):
            command = [os.path.join(bin_dir, setup["program"])] + [expand(a, values) for a in setup.get("args", [])]
            try:
                done = subprocess.run(command, env=dict(env, QT_QPA_PLATFORM="offscreen"), stdin=subprocess.DEVNULL,
                                      stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=SETUP_LIMIT)
            except subprocess.TimeoutExpired:
                fail(run["program"], f"{setup['program']} did not end within {SETUP_LIMIT} s")
                return
            if done.returncode != 0:
                fail(run["program"], f"{setup['program']} failed: {done.stdout.decode('utf-8', 'replace')}")
                return
        reader_name = run.get("reader", "PCTalker.exe")
        reader = start_reader(root, reader_name, env)
        speech = SpeechLog(os.path.join(root, "speech.txt"), reader_name == "orca")
        env["ORLO_SPEECH_LOG"] = speech.path
        env["ORLO_SPEECH_BUSY_MS"] = "0"
        program = os.path.join(bin_dir, run["program"])
        args = [expand(a, values) for a in run.get("args", [])]
        with open(log_path, "wb") as log:
            process = subprocess.Popen([program] + args, env=env, stdout=log, stderr=subprocess.STDOUT,
                                       stdin=subprocess.DEVNULL, start_new_session=True)
        name = run["application"]
        app = wait_for(lambda: find_application(name), APP_START_LIMIT)
        if reader is not None:
            # The program looks for its screen reader once, as it starts.
            stop_reader(reader)
            reader = None
        if app is None:
            fail(name, f"the program did not appear on the desktop within {APP_START_LIMIT} s")
            return
        screens = part_of(run, part)
        if screens[:1] != run["screens"][:1]:
            first = run["screens"][0]["title"]
            if wait_for(lambda: find_window(app, first), WINDOW_LIMIT) is None:
                fail(name, f"no window '{first}' to open the screens from")
                return
        for screen in screens:
            where = f"{name} / {screen['title']}"
            if process.poll() is not None:
                fail(where, f"the program ended (status {process.returncode})")
                return
            # A screen in a window of its own is waited for as it opens and
            # closes; one in a window already open (a view inside the main
            # window) gives the keys their time.
            try:
                own_window = find_window(app, screen["title"]) is None
            except Exception:  # the tree changes while it is read
                own_window = False
            if screen.get("open"):
                # The keys go to the window the screen opens from (the run's
                # first one unless it says otherwise).
                owner = screen.get("from", run["screens"][0]["title"])
                if not x11.focus(owner):
                    fail(where, f"no window '{owner}' to send the keys to")
                    continue
                pump(KEY_PAUSE)
                if not send_keys(app, screen["open"], where, own_window):
                    continue
            if not check_screen(app, focus, screen, where, speech):
                continue
            if screen.get("close"):
                send_keys(app, screen["close"], where, own_window)
                if wait_for(lambda: closed(process, app, screen["title"]), WINDOW_LIMIT) is None:
                    fail(where, "the screen did not close")
        if speech:
            for text in run.get("spoken", []):
                if text not in speech.lines():
                    fail(name, f"the program did not say {text!r} (it said {speech.lines()})")
    finally:
        for started in (process, server):
            if started is not None and started.poll() is None:
                os.killpg(started.pid, signal.SIGKILL)
                started.wait(timeout=10)
        if reader is not None:
            stop_reader(reader)
        if failures and os.path.exists(log_path):
            with open(log_path, "rb") as log:
                output = log.read().decode("utf-8", "replace").strip()
            if output:
                print(f"--- output of {run['program']} ---\n{output[-4000:]}", flush=True)
        shutil.rmtree(root, ignore_errors=True)


def main():
    if len(sys.argv) not in (3, 4):
        print(__doc__)
        return 2
    with open(sys.argv[1], encoding="utf-8") as f:
        spec = json.load(f)
    for run in spec["runs"]:
        if part_count(run) > 1 and run.get("spoken"):
            # What a run must say may be said on any of its screens.
            print(f"{run['program']}: a run that names what it must say is checked in one part")
            return 2
    # Which run and part to check: every run whole unless one is named.
    chosen = [(run, part) for run in spec["runs"] for part in range(1, part_count(run) + 1)]
    if len(sys.argv) == 4:
        number, _, part = sys.argv[3].partition(".")
        run = spec["runs"][int(number) - 1]
        chosen = [(run, int(part or 1))]
    bin_dir = os.path.abspath(sys.argv[2])
    pyatspi.setTimeout(CALL_LIMIT_MS, APP_START_LIMIT * 1000)
    global x11
    x11 = X11()
    focus = FocusEvents()
    try:
        for run, part in chosen:
            run_program(run, bin_dir, focus, part)
    finally:
        focus.close()
    if failures:
        print(f"{len(failures)} failure(s)", flush=True)
        return 1
    print("every screen passed", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
