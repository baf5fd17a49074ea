"""Top-level windows of an X display as a window manager sees them: found by their
title, asked to close through their close box. Shared by the end-to-end scenarios
and the test of the installed package."""
from Xlib import X, protocol


def find_window(d, title_part):
    """The first window of display d whose title holds title_part, or None."""
    title_atom = d.intern_atom('_NET_WM_NAME')

    def search(w):
        try:
            name = w.get_full_text_property(title_atom) or w.get_wm_name() or ''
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


def close_window(d, window):
    """Asks window to close as its close box does (WM_DELETE_WINDOW): the program runs
    its closing event."""
    protocols = d.intern_atom('WM_PROTOCOLS')
    delete = d.intern_atom('WM_DELETE_WINDOW')
    event = protocol.event.ClientMessage(window=window, client_type=protocols,
                                         data=(32, [delete, X.CurrentTime, 0, 0, 0]))
    window.send_event(event, event_mask=X.NoEventMask)
    d.flush()
