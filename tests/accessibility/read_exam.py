"""Reads TAVRI through AT-SPI as a screen reader does: waits for the main menu, presses
"Prova d'esame" of the A and B licence, and checks that the exam screen offers the
buttons "Vero" and "Falso" and the statement's text with their roles, that answering is
heard in the names of the statement tabs, that the change of a name reaches the screen
reader as an event, and that closing the exam from its review announces the verdict.
Usage: read_exam.py PID (the program's process)."""

import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import GLib  # noqa: E402
import pyatspi  # noqa: E402

TIMEOUT = 60


def fail(message):
    print("FALLITO: " + message, file=sys.stderr)
    sys.exit(1)


def wait_for(what, find):
    deadline = time.monotonic() + TIMEOUT
    while time.monotonic() < deadline:
        found = find()
        if found:
            return found
        pump(0.2)
    fail("non trovato entro %d s: %s" % (TIMEOUT, what))


def pump(seconds):
    """Lets events arrive for a while."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        while context.pending():
            context.iteration(False)
        time.sleep(0.02)


def application(pid):
    for app in pyatspi.Registry.getDesktop(0):
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except GLib.Error:
            continue
    return None


def descendants(node):
    try:
        children = list(node)
    except GLib.Error:
        return
    for child in children:
        if child is None:
            continue
        yield child
        yield from descendants(child)


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def controls(app, role, name=None, description=None):
    found = []
    for node in descendants(app):
        try:
            if node.getRole() != role or not showing(node):
                continue
            if name is not None and node.name != name:
                continue
            if description is not None and node.description != description:
                continue
            found.append(node)
        except GLib.Error:
            continue
    return found


def press(node):
    action = node.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if "Press" not in names:
        fail("%s non ha l'azione Press: %s" % (node.name, names))
    action.doAction(names.index("Press"))


def main():
    pid = int(sys.argv[1])
    app = wait_for("il programma sul bus dell'accessibilità", lambda: application(pid))

    exam_buttons = wait_for("il pulsante \"Prova d'esame\" del menu",
                            lambda: controls(app, pyatspi.ROLE_PUSH_BUTTON, "Prova d'esame", "Patente A e B"))
    press(exam_buttons[0])

    vero = wait_for("il pulsante \"Vero\"", lambda: controls(app, pyatspi.ROLE_PUSH_BUTTON, "Vero"))
    falso = controls(app, pyatspi.ROLE_PUSH_BUTTON, "Falso")
    if len(vero) != 1 or len(falso) != 1:
        fail("attesi un pulsante \"Vero\" e uno \"Falso\", trovati %d e %d" % (len(vero), len(falso)))
    statement = wait_for("il testo della domanda 1",
                         lambda: [n for n in controls(app, pyatspi.ROLE_LABEL, description="Domanda 1 di 30") if n.name])
    print("Testo della domanda 1: " + statement[0].name)

    renamed = []
    listener = lambda event: renamed.append(event.source.name)  # noqa: E731
    pyatspi.Registry.registerEventListener(listener, "object:property-change:accessible-name")
    pump(0.5)
    press(vero[0])
    answered = "Domanda 1 di 30, risposta data: Vero, in vista"
    wait_for("la domanda 1 nominata con la risposta data",
             lambda: controls(app, pyatspi.ROLE_PUSH_BUTTON, answered))
    wait_for("l'evento del cambio di nome", lambda: answered in renamed)

    # The review, "Chiudi Esame" and its confirmation: the verdict is announced.
    press(wait_for("il pulsante \"Riepilogo scheda\"",
                   lambda: controls(app, pyatspi.ROLE_PUSH_BUTTON, "Riepilogo scheda"))[0])
    press(wait_for("il pulsante \"Chiudi Esame\"", lambda: controls(app, pyatspi.ROLE_PUSH_BUTTON, "Chiudi Esame"))[0])
    press(wait_for("il pulsante \"OK\" della conferma", lambda: controls(app, pyatspi.ROLE_PUSH_BUTTON, "OK"))[0])
    verdict = wait_for("l'esito annunciato", lambda: [name for name in renamed if name.startswith("Esito: ")])
    pyatspi.Registry.deregisterEventListener(listener, "object:property-change:accessible-name")
    print("Annunciato: " + verdict[0])
    print("Letti: pulsanti Vero e Falso, testo della domanda, risposta ed esito annunciati.")


if __name__ == "__main__":
    main()
