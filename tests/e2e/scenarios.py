"""End-to-end scenarios: the real program on a virtual display, driven through the
accessibility bus and real key strokes as a person would drive it.

Usage (CTest runs each scenario this way):
    xvfb-run -a -s "-screen 0 1280x900x24" dbus-run-session -- \
        /usr/bin/python3 scenarios.py SCENARIO PATH/TO/tolvan_RTF

Each scenario starts from an empty program folder (a copy of the program alone) and
a folder of eight letters, with HOME and the XDG folders in a temporary folder.
"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile

ROOT = tempfile.mkdtemp(prefix='tolvan-e2e-')
HOME = os.path.join(ROOT, 'home')
for sub in ('', 'config', 'data', 'cache', 'runtime'):
    os.makedirs(os.path.join(HOME, sub), exist_ok=True)
os.chmod(os.path.join(HOME, 'runtime'), 0o700)
os.environ.update(HOME=HOME, XDG_CONFIG_HOME=os.path.join(HOME, 'config'), XDG_DATA_HOME=os.path.join(HOME, 'data'),
                  XDG_CACHE_HOME=os.path.join(HOME, 'cache'), XDG_RUNTIME_DIR=os.path.join(HOME, 'runtime'),
                  QT_QPA_PLATFORM='xcb', LC_ALL='C.UTF-8')

import gui  # noqa: E402  (reads the environment above)
from gui import atspi, wait_until  # noqa: E402

TITLE = 'Tolvan-RTF'
LETTERS = 8


class Program:
    """The program in its own folder, started and stopped as a user would."""

    def __init__(self, executable):
        self.folder = os.path.join(ROOT, 'programme')
        os.makedirs(self.folder, exist_ok=True)
        self.path = os.path.join(self.folder, 'tolvan_RTF')
        shutil.copy2(executable, self.path)
        self.proc = None
        self.app = None

    def start(self):
        self.proc, self.app = gui.start_program([self.path], 'tolvan_RTF', self.folder,
                                                os.path.join(ROOT, 'programme.log'))
        wait_until(lambda: atspi.find_all(self.app, 'list', name='Fichiers'), 'the main window')
        gui.activate(TITLE)
        return self.app

    def wait_ended(self):
        wait_until(lambda: self.proc.poll() is not None, 'the program to end')
        return self.proc.returncode

    def close(self):
        """The close box, as the window manager reports it (WM_DELETE_WINDOW). A close
        sent while the program was still busy with earlier input can be missed by the
        display: a user would click again, once."""
        for attempt in range(2):
            atspi.close_window(TITLE)
            try:
                wait_until(lambda: self.proc.poll() is not None, 'the program to end', timeout=15)
                return self.proc.returncode
            except AssertionError:
                assert not atspi.dialogs(self.app), 'a box is open: %s' % [atspi.dialog_text(d) for d in atspi.dialogs(self.app)]
                print('close box clicked a second time')
        return self.wait_ended()

    def stop(self):
        if self.proc and self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()

    def files(self):
        """Names and bytes of what the program folder holds besides the program."""
        result = {}
        for name in sorted(os.listdir(self.folder)):
            if name != 'tolvan_RTF':
                with open(os.path.join(self.folder, name), 'rb') as f:
                    result[name] = f.read()
        return result


def make_letters():
    folder = os.path.join(ROOT, 'modeles')
    os.makedirs(folder, exist_ok=True)
    for i in range(1, LETTERS + 1):
        with open(os.path.join(folder, 'lettre_%d.rtf' % i), 'wb') as f:
            f.write(b'{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Cher client,\\par Votre dossier %d\\par}' % i)
    return folder


def letter_bytes(folder):
    return {name: open(os.path.join(folder, name), 'rb').read() for name in sorted(os.listdir(folder))}


def listed_files(app):
    files = atspi.find(app, 'list', name='Fichiers')
    return [files.getChildAtIndex(i).name for i in range(files.childCount)]


def pick_folder(app, folder):
    """Types the folder into the folder box and ends the typing with Enter."""
    box = atspi.find(app, 'text', name='Dossier des modèles')
    gui.focus_on(box)
    atspi.set_text(box, '')
    gui.type_text(folder)
    gui.press('Return')
    expected = ['lettre_%d.rtf' % i for i in range(1, LETTERS + 1)]
    wait_until(lambda: listed_files(app) == expected, 'the letters in the file list')
    assert not atspi.dialogs(app), 'a box opened while the folder was typed'


def show_tab(app, name):
    tab = atspi.find(app, 'page tab', name=name)
    atspi.click(tab)
    return tab


def type_pair(app, table_name, key, value):
    """Clicks the first key cell of a grid and types a pair into it, as a user would."""
    table = atspi.find(app, 'table', name=table_name)
    gui.click_at(atspi.find_all(table, 'table cell')[0])
    gui.type_text(key + '\t' + value + '\n')
    wait_until(lambda: [c.name for c in atspi.find_all(table, 'table cell')][:2] == [key, value], 'the pair in the grid')


def box_with(app, text):
    """The message box whose text holds text, once it is open."""
    return wait_until(lambda: [d for d in atspi.dialogs(app) if text in atspi.dialog_text(d)], 'a box with %r' % text)[0]


def answer(app, text, button):
    box = box_with(app, text)
    atspi.answer(box, button)
    wait_until(lambda: not [d for d in atspi.dialogs(app) if text in atspi.dialog_text(d)], 'the box to close')


def enabled(node):
    import pyatspi
    return node.getState().contains(pyatspi.STATE_ENABLED)


def start_on_letters(program, tab, table, mask=None):
    """Starts the program on an empty program folder, types the letters' folder (and a
    mask), and types the pair client / patient into the list of a tab."""
    letters = make_letters()
    app = program.start()
    pick_folder(app, letters)
    if mask:
        atspi.set_text(atspi.find(app, 'text', name='Filtre de fichiers'), mask)
    show_tab(app, tab)
    type_pair(app, table, 'client', 'patient')
    return letters, app


# --- Scenarios -------------------------------------------------------------------

def folder_and_code_run(program):
    """Pick a folder, run an all-files code replacement answering the real boxes."""
    letters, app = start_on_letters(program, 'CODE', 'Liste des expressions CODE')
    atspi.click(atspi.find(app, 'push button', name='Remplace dans tous les fichiers'))
    answer(app, 'Attention vous allez traiter %d Fichier(s)' % LETTERS, 'Non')
    answer(app, '%d fichier(s) traité(s)' % LETTERS, 'OK')
    for name, data in letter_bytes(letters).items():
        assert b'patient' in data and b'client' not in data, name
    assert not os.path.exists(os.path.join(letters, 'SAUVE')), 'a backup was made after "Non"'


def esc_stops_run(program):
    """Stop the formatted all-files run with the real Esc key on its first box."""
    letters, app = start_on_letters(program, 'RTF', 'Liste des expressions RTF')
    before = letter_bytes(letters)
    run = atspi.find(app, 'push button', name='Remplacer dans tous les fichiers')
    atspi.click(run)
    answer(app, 'Voulez vous continuer ?', 'OK')
    box = box_with(app, '1 fichier(s) traité(s)')
    assert box is not None
    gui.activate('Informations')
    gui.press('Escape')
    # The run is over when its button takes clicks again; no box may follow.
    wait_until(lambda: enabled(run) and not atspi.dialogs(app), 'the run to stop')
    after = letter_bytes(letters)
    names = sorted(before)
    assert b'patient' in after[names[0]], 'the file in progress was not finished'
    for name in names[1:]:
        assert after[name] == before[name], '%s was touched after Esc' % name


def close_box_and_restart(program):
    """Close with the close box, start again: the settings and the lists are back."""
    letters, app = start_on_letters(program, 'CODE', 'Liste des expressions CODE', mask='lettre_*.rtf')
    assert program.close() == 0
    saved = program.files()
    assert {'tolvan_RTF.INI', 'REMPLACE_CODE.TXT', 'REMPLACE_RTF.TXT'} <= set(saved), sorted(saved)
    assert saved['REMPLACE_CODE.TXT'] == b'client=patient\r\n', saved['REMPLACE_CODE.TXT']

    app = program.start()
    wait_until(lambda: atspi.text_of(atspi.find(app, 'text', name='Dossier des modèles')) == letters, 'the folder back')
    assert atspi.text_of(atspi.find(app, 'text', name='Filtre de fichiers')) == 'lettre_*.rtf'
    assert listed_files(app) == ['lettre_%d.rtf' % i for i in range(1, LETTERS + 1)]
    table = atspi.find(app, 'table', name='Liste des expressions CODE')
    assert [c.name for c in atspi.find_all(table, 'table cell')][:2] == ['client', 'patient']
    assert program.close() == 0


def quit_writes_nothing(program):
    """"Quitter" ends the program without writing settings or lists."""
    _, app = start_on_letters(program, 'CODE', 'Liste des expressions CODE')
    atspi.click(atspi.find(app, 'menu item', name='Quitter'))
    assert program.wait_ended() == 0
    assert program.files() == {}, sorted(program.files())


SCENARIOS = {f.__name__: f for f in (folder_and_code_run, esc_stops_run, close_box_and_restart, quit_writes_nothing)}


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in SCENARIOS:
        sys.exit('usage: scenarios.py {%s} PROGRAM' % ','.join(SCENARIOS))
    program = Program(sys.argv[2])
    try:
        SCENARIOS[sys.argv[1]](program)
        print('scenario %s: passed' % sys.argv[1])
    except Exception:
        atspi.screenshot(os.path.join(tempfile.gettempdir(), 'tolvan-e2e-%s.png' % sys.argv[1]))
        raise
    finally:
        program.stop()
        if atspi._bus is not None:
            atspi._bus.send_signal(signal.SIGTERM)
            atspi._bus.wait()
        shutil.rmtree(ROOT, ignore_errors=True)


if __name__ == '__main__':
    main()
