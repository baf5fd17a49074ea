"""Starts a program on the X display of the environment, waits until one of its
windows is titled with a given text (the main window shown, its file loaded),
closes that window through its close box as a window manager does
(WM_DELETE_WINDOW, so that the program runs its closing event) and exits with the
program's exit code.
Usage: close_box.py TITLE_PART PROGRAM [ARG...]"""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'common'))

from Xlib import display  # noqa: E402
from x_windows import close_window, find_window  # noqa: E402

TIMEOUT = 120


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
            window = find_window(d, title_part)
            if window is None:
                time.sleep(0.1)
        # A close sent while the program is still busy with its start can be missed,
        # as a click would be: a user would click the close box again.
        while True:
            close_window(d, window)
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
