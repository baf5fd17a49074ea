"""Starts a program on the X display of the environment, waits until one of its
windows is titled with a given text (the main window shown, its file loaded),
closes that window through its close box as a window manager does
(WM_DELETE_WINDOW, so that the program runs its closing event) and exits with the
program's exit code.
Usage: close_box.py TITLE_PART PROGRAM [ARG...]"""
import subprocess
import sys
import time

from Xlib import X, display, protocol

TIMEOUT = 120


def window_titled(d, title_part):
    def search(w):
        try:
            name = w.get_full_text_property(d.intern_atom('_NET_WM_NAME')) or w.get_wm_name() or ''
        except Exception:
            name = ''
        if isinstance(name, bytes):
            name = name.decode('utf-8', 'replace')
        if title_part in name:
            return w
        try:
            for child in w.query_tree().children:
                found = search(child)
                if found:
                    return found
        except Exception:
            pass
        return None
    return search(d.screen().root)


def close(d, window):
    protocols = d.intern_atom('WM_PROTOCOLS')
    delete = d.intern_atom('WM_DELETE_WINDOW')
    event = protocol.event.ClientMessage(window=window, client_type=protocols,
                                         data=(32, [delete, X.CurrentTime, 0, 0, 0]))
    window.send_event(event, event_mask=X.NoEventMask)
    d.flush()


def main():
    title_part, command = sys.argv[1], sys.argv[2:]
    program = subprocess.Popen(command)
    end = time.time() + TIMEOUT
    d = display.Display()
    try:
        window = None
        while window is None:
            if program.poll() is not None:
                sys.exit('the program ended before a window titled %r showed (code %s)'
                         % (title_part, program.returncode))
            if time.time() > end:
                program.kill()
                sys.exit('no window titled %r' % title_part)
            window = window_titled(d, title_part)
            if window is None:
                time.sleep(0.1)
        # A close sent while the program is still busy with its start can be missed,
        # as a click would be: a user would click the close box again.
        while True:
            close(d, window)
            try:
                return program.wait(timeout=min(15, max(1, end - time.time())))
            except subprocess.TimeoutExpired:
                if time.time() > end:
                    program.kill()
                    sys.exit('the program did not end after its close box')
    finally:
        d.close()


if __name__ == '__main__':
    sys.exit(main())
