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


def make_letters(header=b''):
    """The letters, each with header (RTF) as its letterhead, if given."""
    folder = os.path.join(ROOT, 'modeles')
    os.makedirs(folder, exist_ok=True)
    for i in range(1, LETTERS + 1):
        with open(os.path.join(folder, 'lettre_%d.rtf' % i), 'wb') as f:
            f.write(b'{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 %sCher client,\\par Votre dossier %d\\par}'
                    % (header, i))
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


def click_first_cell(app, table):
    """Clicks the first key cell of a grid, again if the display missed the click (under
    load): the keys typed next would go to the folder box, which had the focus. A grid's
    cells always say they have the focus, so the folder box is the one asked."""
    folder = atspi.find(app, 'text', name='Dossier des modèles')
    for _ in range(3):
        gui.click_at(atspi.find_all(table, 'table cell')[0])
        try:
            wait_until(lambda: not gui.has_focus(folder), 'the focus out of the folder box', timeout=10)
            return
        except AssertionError:
            print('grid clicked a second time')
    assert not gui.has_focus(folder), 'the grid never took the focus'


def type_pair(app, table_name, key, value):
    """Clicks the first key cell of a grid and types a pair into it, as a user would."""
    table = atspi.find(app, 'table', name=table_name)
    click_first_cell(app, table)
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


def focused_name(app):
    """The name of the one control that has the keyboard focus. The current item of a table, a list
    or the tabs says it has the focus whenever its view is current, as Qt's item views do: it stands aside."""
    import pyatspi
    focused = [n for _, n in atspi.walk(app) if n.getState().contains(pyatspi.STATE_FOCUSED)
               and n.getRoleName() not in ('table cell', 'page tab', 'list item')]
    return focused[0].name if len(focused) == 1 else None


def tab_to(app, name, most=20):
    """Presses Tab until the control named name has the focus."""
    for _ in range(most):
        if focused_name(app) == name:
            return
        gui.press('Tab')
        wait_until(lambda: focused_name(app) is not None, 'the focus on one control')
    assert focused_name(app) == name, 'Tab never reached %r' % name


def shown_windows(app, title):
    """The windows of that title on screen (a dialog closed but kept stays on the bus, hidden)."""
    return [d for d in atspi.dialogs(app) if d.name == title and gui.showing(d)]


def window_titled(app, title):
    """Waits for the window or box of that title and gives it the keyboard, as a window manager would."""
    wait_until(lambda: shown_windows(app, title), 'the window %r' % title)
    gui.activate(title)
    return shown_windows(app, title)[0]


def keyboard_only(program):
    """Open the folder through the menu, type two pairs into the text list, look at the
    preview and close it, run the text list over all files and open the report: every
    step with the keyboard."""
    letters = make_letters()
    app = program.start()

    # Fichier (Alt+F) > Ouvrir un dossier (O): the folder browser, its folder typed.
    gui.press('f', ('Alt_L',))
    wait_until(lambda: atspi.find_all(app, 'menu item', name='Ouvrir un dossier...'), 'the Fichier menu')
    gui.press('o')
    window_titled(app, 'Choisir un dossier')
    gui.type_text(letters)
    expected = ['lettre_%d.rtf' % i for i in range(1, LETTERS + 1)]
    for _ in range(3):  # a first Enter may only take the completion offered
        gui.press('Return')
        try:
            wait_until(lambda: listed_files(app) == expected, 'the letters in the file list', timeout=5)
            break
        except AssertionError:
            pass
    assert listed_files(app) == expected, listed_files(app)
    gui.activate(TITLE)

    # Two pairs after the list's own line: Ctrl+Down, then Down adds a line; then
    # key, Tab, value, Enter, key, Tab, value, and Tab leaves the list.
    table = atspi.find(app, 'table', name='Liste des expressions RTF')
    tab_to(app, 'Liste des expressions RTF')
    gui.press('Down', ('Control_L',))
    gui.press('Down')
    gui.type_text('client\tpatient\nVotre\tNotre\t')
    wait_until(lambda: focused_name(app) == 'Remplacer dans le fichier ouvert', 'Tab out of the list')
    cells = [c.name for c in atspi.find_all(table, 'table cell')]
    assert cells[2:6] == ['client', 'patient', 'Votre', 'Notre'], cells

    # The preview (Ctrl+Shift+A) shows the letters to change; Esc closes it.
    gui.press('a', ('Control_L', 'Shift_L'))
    preview = window_titled(app, 'Aperçu des remplacements')
    wait_until(lambda: any('%d fichier(s) à modifier' % LETTERS in (n.name or '')
                           for n in atspi.find_all(preview, 'label')), 'the preview of the letters')
    gui.press('Escape')
    wait_until(lambda: not shown_windows(app, 'Aperçu des remplacements'), 'the preview to close')
    gui.activate(TITLE)

    # The run over all files: Tab to its button, Space, Enter on each box.
    tab_to(app, 'Remplacer dans tous les fichiers')
    gui.press('space')
    window_titled(app, 'Confirmer')
    gui.press('Return')
    # After each letter, the count so far: both pairs apply in every letter.
    for done in range(1, LETTERS + 1):
        count = '%d fichier(s) traité(s)' % (2 * done)
        boxes = lambda: [d for d in shown_windows(app, 'Informations') if count in atspi.dialog_text(d)]
        wait_until(boxes, 'a box with %r' % count)
        gui.activate('Informations')
        gui.press('Return')
        wait_until(lambda: not boxes(), 'the box to close')
    for name, data in letter_bytes(letters).items():
        assert b'patient' in data and b'Notre dossier' in data, name
    gui.activate(TITLE)

    # The report (Ctrl+Shift+R): its summary is named, its text read as its description.
    gui.press('r', ('Control_L', 'Shift_L'))
    report = window_titled(app, 'Rapport de la dernière exécution')
    summary = atspi.find(report, 'label', name="Résumé de l'exécution")
    assert '%d fichier(s) écrit(s)' % LETTERS in summary.description, summary.description
    gui.press('Escape')
    wait_until(lambda: not shown_windows(app, 'Rapport de la dernière exécution'), 'the report to close')


def selected_text(view):
    text = view.queryText()
    if text.getNSelections() == 0:
        return ''
    start, end = text.getSelection(0)
    return text.getText(start, end)


def header_word_replaced(program):
    """The organisation's name in every letterhead: the search of the formatted view finds
    it, the preview names "En-tête" and a double click on the occurrence selects it in
    the view, "Remplacer dans le fichier ouvert" writes it replaced inside the header's
    group of the open letter and of no other."""
    header = b'{\\header \\pard MUTUELLE DES ECOLES\\par}'
    letters = make_letters(header)
    before = letter_bytes(letters)
    app = program.start()
    pick_folder(app, letters)
    show_tab(app, 'RTF')
    view = atspi.find(app, 'text', name='Texte mis en forme')
    # A click the display takes while the list is still being laid out can be missed:
    # a user would click again.
    for _ in range(3):
        gui.click_at(atspi.find(atspi.find(app, 'list', name='Fichiers'), name='lettre_1.rtf'))
        try:
            wait_until(lambda: 'MUTUELLE DES ECOLES' in atspi.text_of(view), 'the first letter in the view', timeout=10)
            break
        except AssertionError:
            print('file clicked a second time')
    assert 'MUTUELLE DES ECOLES' in atspi.text_of(view), 'the first letter is not in the formatted view'

    atspi.set_text(atspi.find(app, 'text', name='Terme à rechercher dans le texte'), 'ecoles')
    atspi.click(atspi.find(app, 'push button', name='Rechercher dans le texte'))
    wait_until(lambda: selected_text(view) == 'ECOLES', 'the word of the header selected')
    wait_until(lambda: view.description == 'En-tête', 'the view telling the caret is in the header')

    # The pair typed over the list's first row; Tab after the value leaves the grid
    # without adding an empty row, which the open-file command would stop at.
    table = atspi.find(app, 'table', name='Liste des expressions RTF')
    click_first_cell(app, table)
    gui.type_text('MUTUELLE DES ECOLES\tMUTUELLE NATIONALE\t')
    wait_until(lambda: [c.name for c in atspi.find_all(table, 'table cell')][:2]
               == ['MUTUELLE DES ECOLES', 'MUTUELLE NATIONALE'], 'the pair in the grid')
    atspi.click(atspi.find(app, 'push button', name='Aperçu des remplacements RTF'))
    preview = window_titled(app, 'Aperçu des remplacements')
    tree = atspi.find(preview, name='Remplacements prévus')
    places = wait_until(lambda: [c for c in atspi.find_all(tree, 'table cell') if c.name == 'En-tête'],
                        'the occurrences named "En-tête"')
    assert len(places) == LETTERS, [c.name for c in atspi.find_all(tree, 'table cell')]
    gui.activate(TITLE)
    atspi.set_text(atspi.find(app, 'text', name='Terme à rechercher dans le texte'), 'dossier')
    atspi.click(atspi.find(app, 'push button', name='Rechercher dans le texte'))
    wait_until(lambda: selected_text(view) == 'dossier', 'the selection moved into the body')
    gui.activate('Aperçu des remplacements')
    gui.click_at(places[0], clicks=2)
    wait_until(lambda: selected_text(view) == 'MUTUELLE DES ECOLES', 'the occurrence selected in the view')
    gui.activate('Aperçu des remplacements')
    gui.press('Escape')
    wait_until(lambda: not shown_windows(app, 'Aperçu des remplacements'), 'the preview to close')
    gui.activate(TITLE)

    atspi.click(atspi.find(app, 'push button', name='Remplacer dans le fichier ouvert'))
    after = wait_until(lambda: (lambda now: now if now != before else None)(letter_bytes(letters)),
                       'the open letter written')
    written = after['lettre_1.rtf']
    start = written.find(b'{\\header')
    assert start >= 0 and b'MUTUELLE NATIONALE' in written[start:written.find(b'}', start)], written
    assert b'ECOLES' not in written, written
    for name in sorted(before)[1:]:
        assert after[name] == before[name], '%s was written' % name
    boxes = [d for d in atspi.dialogs(app) if gui.showing(d)]
    assert not boxes, [atspi.dialog_text(d) for d in boxes]


SCENARIOS = {f.__name__: f for f in (folder_and_code_run, esc_stops_run, close_box_and_restart, quit_writes_nothing,
                                     keyboard_only, header_word_replaced)}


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
