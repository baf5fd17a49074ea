"""What the scenarios need beside ../shared/tools/gui/atspi.py: real key strokes
through the X server's XTEST extension (as a keyboard would type them), and waits
for a condition instead of fixed sleeps."""
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.environ.get('TOLVAN_GUI_TOOLS', os.path.join(HERE, '..', '..', '..', 'shared', 'tools', 'gui')))
sys.path.insert(0, os.path.join(HERE, '..', 'common'))

import atspi  # noqa: E402
from Xlib import X, XK, display  # noqa: E402
from Xlib.ext import xtest  # noqa: E402
from x_windows import find_window  # noqa: E402

TIMEOUT = float(os.environ.get('TOLVAN_E2E_TIMEOUT', '60'))


def wait_until(condition, what, timeout=TIMEOUT, step=0.1):
    """Polls condition() until it gives a true value, which is returned."""
    end = time.time() + timeout
    last_error = None
    while time.time() < end:
        try:
            value = condition()
            if value:
                return value
        except Exception as error:  # the tree changes while it is read
            last_error = error
        time.sleep(step)
    raise AssertionError('timed out waiting for %s%s' % (what, ' (%s)' % last_error if last_error else ''))


_SPECIAL = {'\n': 'Return', '\t': 'Tab', ' ': 'space', '/': 'slash', '.': 'period', '-': 'minus', '_': 'underscore',
            '=': 'equal', '*': 'asterisk', ':': 'colon', ',': 'comma', '[': 'bracketleft', ']': 'bracketright'}


def _keycode(d, keysym):
    """The key and whether Shift is needed to give keysym."""
    code = d.keysym_to_keycode(keysym)
    if not code:
        raise LookupError('no key gives keysym %#x' % keysym)
    return code, d.keycode_to_keysym(code, 0) != keysym


def press(key_name, modifiers=()):
    """Presses and releases one key by its X name ('Escape', 'Return', 'F5'), with modifiers held."""
    d = display.Display()
    held = [d.keysym_to_keycode(XK.string_to_keysym(m)) for m in modifiers]
    code, shift = _keycode(d, XK.string_to_keysym(key_name))
    if shift:
        held.append(d.keysym_to_keycode(XK.string_to_keysym('Shift_L')))
    for m in held:
        xtest.fake_input(d, X.KeyPress, m)
    xtest.fake_input(d, X.KeyPress, code)
    xtest.fake_input(d, X.KeyRelease, code)
    for m in reversed(held):
        xtest.fake_input(d, X.KeyRelease, m)
    d.sync()
    d.close()


def type_text(text):
    for ch in text:
        press(_SPECIAL.get(ch, ch))


def focus(node):
    node.queryComponent().grabFocus()


def has_focus(node):
    """True when node or one of its parts (a table's cell) has the keyboard focus."""
    import pyatspi
    return any(n.getState().contains(pyatspi.STATE_FOCUSED) for _, n in atspi.walk(node))


def showing(node):
    import pyatspi
    return node.getState().contains(pyatspi.STATE_SHOWING)


def focus_on(node):
    """Gives node the keyboard focus once it is on screen, and waits until it has it."""
    wait_until(lambda: showing(node), 'a control on screen')
    focus(node)
    wait_until(lambda: has_focus(node), 'the focus on a control')


def activate(title_part):
    """Gives the keyboard to the top-level window whose title holds title_part, as a
    window manager does when the user clicks it (there is none on the virtual display)."""
    d = display.Display()
    w = find_window(d, title_part)
    if w is None:
        d.close()
        raise LookupError('no window titled %r' % title_part)
    w.set_input_focus(X.RevertToParent, X.CurrentTime)
    d.sync()
    d.close()


def click_at(node, clicks=1):
    """A real left click (or a double click) in the middle of node, through the X server."""
    import pyatspi
    wait_until(lambda: showing(node), 'a control on screen')
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    d = display.Display()
    xtest.fake_input(d, X.MotionNotify, x=box.x + box.width // 2, y=box.y + box.height // 2)
    for _ in range(clicks):
        xtest.fake_input(d, X.ButtonPress, 1)
        xtest.fake_input(d, X.ButtonRelease, 1)
    d.sync()
    d.close()


def ensure_accessibility_bus():
    """Starts the accessibility bus and waits until it answers: a Qt program that
    starts before it is there never shows up on it."""
    import subprocess
    import pyatspi
    if atspi._bus is None:
        atspi._bus = subprocess.Popen(['/usr/libexec/at-spi-bus-launcher', '--launch-immediately'],
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    ask = ['dbus-send', '--session', '--print-reply', '--dest=org.a11y.Bus', '/org/a11y/bus', 'org.a11y.Bus.GetAddress']
    wait_until(lambda: subprocess.run(ask, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0,
               'the accessibility bus')
    wait_until(lambda: pyatspi.Registry.getDesktop(0) is not None, 'the accessibility registry')


def start_program(cmd, name, cwd, log_path, attempts=3, timeout=20):
    """Starts the program and waits until it is on the accessibility bus. A start that
    never shows up there (the bus missed it) is ended and tried again; a program
    that dies is reported with its output."""
    import subprocess
    import pyatspi
    ensure_accessibility_bus()
    for attempt in range(attempts):
        log = open(log_path, 'ab')
        proc = subprocess.Popen(cmd, cwd=cwd, env=atspi.ENV, stdout=log, stderr=log)
        end = time.time() + timeout
        while time.time() < end and proc.poll() is None:
            desk = pyatspi.Registry.getDesktop(0)
            for i in range(desk.childCount):
                app = desk.getChildAtIndex(i)
                if app is not None and app.name == name:
                    log.close()
                    return proc, app
            time.sleep(0.25)
        log.close()
        if proc.poll() is not None:
            raise AssertionError('%s ended at start with code %s:\n%s'
                                 % (name, proc.returncode, open(log_path, 'rb').read().decode('utf-8', 'replace')))
        proc.kill()
        proc.wait()
    raise AssertionError('%s never showed up on the accessibility bus' % name)
